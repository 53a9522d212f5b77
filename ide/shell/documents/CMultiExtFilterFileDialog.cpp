#include "ide/shell/documents/CMultiExtFilterFileDialog.h"

#include "platform/ui/FileDialogNames.h"

#include <QFileInfo>

namespace ide {

CMultiExtFilterFileDialog::CMultiExtFilterFileDialog(QWidget* parent, const QString& caption, bool open, bool mustExist)
    : platform::FileDialog(parent, caption), bOpen_(open), bMustExist_(mustExist)
{
    // The dialog's own widgets let the typed name be completed before it is checked.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    if (!open)
        setOption(QFileDialog::DontConfirmOverwrite, false);
}

QString CMultiExtFilterFileDialog::CompleteName(const QString& name, const QString& filter)
{
    QFileInfo typed(name);
    if (typed.exists() || typed.fileName().contains(QLatin1Char('.')))
        return name;
    // Each "*.ext" of the filter without another "*".
    for (const QString& pattern : platform::filterPatterns(filter)) {
        if (pattern.size() < 2 || pattern.mid(1).contains(QLatin1Char('*')))
            continue;
        const QString candidate = name + pattern.mid(1);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void CMultiExtFilterFileDialog::ProposeName(const QString& name)
{
    proposed_ = name;
    selectFile(name);
}

void CMultiExtFilterFileDialog::accept()
{
    if (!bOpen_) {
        // A name the user typed takes the extension of the chosen filter (of the first one
        // when the chosen filter takes every file); the proposed one (the document's own
        // file) is saved as it stands. The dialog's own handling then adds the extension and
        // asks before it replaces the file so named.
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        QString extension;
        if (typed.size() != 1 || QFileInfo(typed.front()).fileName() != proposed_) {
            extension = platform::filterExtension(selectedNameFilter());
            if (extension.isEmpty())
                extension = platform::filterExtension(nameFilters().value(0));
        }
        setDefaultSuffix(extension);
        platform::FileDialog::accept();
        return;
    }
    const QStringList files = selectedFiles();
    if (files.size() != 1 || !defaultSuffix().isEmpty()) {
        platform::FileDialog::accept();
        return;
    }
    const QString completed = CompleteName(files.front(), selectedNameFilter());
    if (completed.isEmpty()) {
        // Nothing fits: the dialog's own check answers (a file that must exist is missing).
        setFileMode(bMustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        platform::FileDialog::accept();
        setFileMode(QFileDialog::AnyFile);
        return;
    }
    if (completed != files.front()) {
        // The completed file exists: the dialog ends with it, whatever its own view shows, and
        // tells it as its own acceptance does.
        emit filesSelected({completed});
        emit fileSelected(completed);
        QDialog::accept();
        return;
    }
    platform::FileDialog::accept();
}

} // namespace ide
