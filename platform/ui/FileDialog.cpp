#include "platform/ui/FileDialog.h"

#include "platform/MessageBox.h"
#include "platform/ui/FileDialogNames.h"

#include <QAbstractItemView>
#include <QDir>
#include <QItemSelectionModel>
#include <QFileInfo>
#include <QLineEdit>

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
    chosen_.clear();
    if (fileMode() == QFileDialog::ExistingFiles) {
        acceptExistingFiles();
        return;
    }
    // The list may still hold the proposed name selected beside the one typed (it follows the
    // name box only once the folder has been read, in the background), and Qt takes the
    // selection over the name box: the name typed is the one saved under, and judged.
    if (acceptMode() == QFileDialog::AcceptSave)
        if (const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); box && !box->text().isEmpty())
            if (auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView")); list && list->selectionModel())
                list->selectionModel()->clearSelection();
    const QStringList files = selectedFiles();
    if (files.size() == 1) {
        // A folder typed as the name is opened by the dialog itself.
        const QFileInfo chosen(files.front());
        const QString folder = chosen.absolutePath();
        if (!chosen.isDir() && !QFileInfo(folder).isDir()) {
            messageBox(missingPathText(folder), windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
            return;
        }
        if (const std::string refusal = check_ && !chosen.isDir() ? check_(files.front()) : std::string(); !refusal.empty()) {
            messageBox(refusal, windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    QFileDialog::accept();
}

void FileDialog::acceptExistingFiles()
{
    // The name box of Qt's own dialog holds the names typed, and those chosen in the list.
    const auto* box = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QStringList typed = box ? typedFileNames(box->text()) : QStringList();
    if (typed.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    QStringList files, missing;
    for (const QString& name : typed) {
        QFileInfo file(QDir(directory()).absoluteFilePath(name));
        // A name typed without an extension takes the dialog's own, as Qt's would give it.
        if (!file.exists() && !defaultSuffix().isEmpty() && !file.fileName().contains(QLatin1Char('.')))
            file.setFile(file.filePath() + QLatin1Char('.') + defaultSuffix());
        if (typed.size() == 1 && file.isDir()) {
            QFileDialog::accept(); // a folder typed alone: the dialog opens it
            return;
        }
        if (file.isFile())
            files << file.absoluteFilePath();
        else
            missing << name;
    }
    if (!missing.isEmpty()) {
        messageBox(missing.join(QLatin1Char('\n')).toStdString() + "\nFile not found.\nPlease verify the correct file name was given.",
                   windowTitle().toStdString(), MB_OK | MB_ICONWARNING);
        return;
    }
    chosen_ = files;
    emit filesSelected(files);
    QDialog::accept();
}

QStringList FileDialog::chosenFiles() const
{
    return chosen_.isEmpty() ? selectedFiles() : chosen_;
}

} // namespace platform
