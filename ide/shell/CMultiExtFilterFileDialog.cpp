#include "ide/shell/CMultiExtFilterFileDialog.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace ide {

CMultiExtFilterFileDialog::CMultiExtFilterFileDialog(QWidget* parent, const QString& caption, bool open, bool mustExist)
    : QFileDialog(parent, caption), bOpen_(open), bMustExist_(mustExist)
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
    // The patterns of "Name (*.c *.h)": each "*.ext" without another "*".
    QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(filter);
    const QString patterns = m.hasMatch() ? m.captured(1) : filter;
    for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts)) {
        if (pattern.size() < 2 || pattern.mid(1).contains(QLatin1Char('*')))
            continue;
        const QString candidate = name + pattern.mid(1);
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return {};
}

void CMultiExtFilterFileDialog::accept()
{
    completed_.clear();
    const QStringList files = selectedFiles();
    if (!bOpen_ || files.size() != 1 || !defaultSuffix().isEmpty()) {
        QFileDialog::accept();
        return;
    }
    const QString completed = CompleteName(files.front(), selectedNameFilter());
    if (completed.isEmpty()) {
        // Nothing fits: the dialog's own check answers (a file that must exist is missing).
        setFileMode(bMustExist_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QFileDialog::accept();
        setFileMode(QFileDialog::AnyFile);
        return;
    }
    if (completed != files.front()) {
        // The completed file exists: the dialog ends with it, whatever its own view shows.
        completed_ = completed;
        QDialog::accept();
        return;
    }
    QFileDialog::accept();
}

QString CMultiExtFilterFileDialog::ChosenFile() const
{
    if (!completed_.isEmpty())
        return completed_;
    const QStringList files = selectedFiles();
    return files.isEmpty() ? QString() : files.front();
}

} // namespace ide
