#include "platform/ui/FileDialog.h"

#include "platform/MessageBox.h"

#include <QFileInfo>

namespace platform {

QString FileDialog::MissingPathText(const QString& folder)
{
    return folder + QStringLiteral("\nPath does not exist.\nPlease verify the correct path was given.");
}

void FileDialog::accept()
{
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
        // A folder typed as the name is opened by the dialog itself.
        const QFileInfo chosen(files.front());
        const QString folder = chosen.absolutePath();
        if (!chosen.isDir() && !QFileInfo(folder).isDir()) {
            messageBox(MissingPathText(folder).toStdString(), windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    QFileDialog::accept();
}

} // namespace platform
