/*
 * Builds the Output page with three fields: the output file with a Browse button beside it, the
 * output extension, and the output generator command, with hints below where needed. SetSettings
 * copies the three settings into the edits, and ApplySettings copies them back as typed, without
 * trimming. Browse runs a file dialog and passes its outcome to TakeBrowsedFile, which alone sets
 * the path and marks the page.
 */
#include "ide/settings/ui/CProjectOutput.h"

#include "ide/settings/CProjectSettings.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ide {

namespace {

// Makes a word-wrapped label for a form row with no label text, so a long hint breaks across lines
// instead of widening the page.
QLabel* hint(QWidget* page, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), page);
    label->setWordWrap(true);
    return label;
}

} // namespace

CProjectOutput::CProjectOutput(QWidget* parent) : CProjectPropertyPage(parent)
{
    setObjectName(QStringLiteral("ProjectOutput"));
    auto* browse = new QPushButton(QStringLiteral("&Browse"), this);
    browse->setObjectName(QStringLiteral("1084"));
    browse->setToolTip(QStringLiteral("Chooses the output file"));
    connect(browse, &QPushButton::clicked, this, &CProjectOutput::OnBrowse);
    QFormLayout* form = AddForm();
    // The Browse button is passed as beside, so it sits on the same row, to the right of the edit.
    file_ = AddEdit(form, "1015", "&Output file:",
                    "The program file the build makes and the download sends, relative to the project folder. "
                    "Empty: the project's name with the output extension",
                    browse);
    extension_ = AddEdit(form, "1016", "Output &extension:",
                         "The extension (without dot) of the program file when no output file is given");
    form->addRow(QString(), hint(this, "( Used if output file is not specified )"));
    command_ = AddEdit(form, "1074", "Output &Generator:",
                       "The command that turns the linker's file {TMPFILE} into the output file {OUTFILE}. Empty: "
                       "the linker's file is the output");
    form->addRow(QString(), hint(this, "(This is needed only if post link processing is required.)"));
}

void CProjectOutput::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    file_->setText(q(settings->outputFile));
    extension_->setText(q(settings->outputExtension));
    command_->setText(q(settings->outputCommand));
}

void CProjectOutput::ApplySettings()
{
    settings_->outputFile = text(file_);
    settings_->outputExtension = text(extension_);
    settings_->outputCommand = text(command_);
    SetModified(false);
}

void CProjectOutput::OnBrowse()
{
    QFileDialog dialog(this);
    // The output file is usually one the build has yet to make.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Hex files (*.hex)"), QStringLiteral("Binary files (*.bin)"),
                           QStringLiteral("All Files (*)")});
    // ok needs both an accepted dialog and at least one chosen file; only then is the first chosen
    // path read.
    const bool ok = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    TakeBrowsedFile(ok, ok ? dialog.selectedFiles().front() : QString());
}

void CProjectOutput::TakeBrowsedFile(bool ok, const QString& path)
{
    if (!ok)
        return;
    // setText does not emit textEdited, so the edit's watch does not fire and the page has to be
    // marked here.
    file_->setText(path);
    SetModified(true);
}

} // namespace ide
