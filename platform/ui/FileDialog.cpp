#include "platform/ui/FileDialog.h"

#include "platform/MessageBox.h"

#include <QFileInfo>

namespace platform {

namespace {

// The message that refuses a name in a folder that does not exist, in the words of the
// dialog's own messages.
std::string missingPathText(const QString& folder)
{
    return folder.toStdString() + "\nPath does not exist.\nPlease verify the correct path was given.";
}

} // namespace

void FileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
        // A folder typed as the name is opened by the dialog itself.
        const QFileInfo chosen(files.front());
        const QString folder = chosen.absolutePath();
        if (!chosen.isDir() && !QFileInfo(folder).isDir()) {
            messageBox(missingPathText(folder), windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace platform
