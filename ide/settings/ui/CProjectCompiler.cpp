/*
 * Shows and stores the project's compile and assemble command templates and the assembler-source
 * and object extensions. SetSettings fills the four edits from the settings, and ApplySettings
 * copies their text back and clears the modified mark.
 */
#include "ide/settings/ui/CProjectCompiler.h"

#include "ide/settings/CProjectSettings.h"

#include <QFormLayout>
#include <QLineEdit>

namespace ide {

CProjectCompiler::CProjectCompiler(QWidget* parent) : CProjectPropertyPage(parent)
{
    setObjectName(QStringLiteral("ProjectCompiler"));
    QFormLayout* form = AddForm();
    compile_ = AddEdit(form, "1071", "&Compiler:",
                       "The command that compiles one C source: {SOURCEFILE} and {OBJFILE} stand for the source and "
                       "its object file, {TOOLKITDIR} for the toolkit folder");
    // The C source extension is only shown: it is disabled, fixed at "c", and ApplySettings never
    // stores it.
    QLineEdit* source = AddEdit(form, "1015", "&Source Extension:", "C sources always have the extension \"c\"");
    source->setEnabled(false);
    source->setText(QStringLiteral("c"));
    asm_ = AddEdit(form, "1072", "Assem&bler:",
                   "The command that assembles one assembler source: {SOURCEFILE} and {OBJFILE} stand for the source "
                   "and its object file");
    asmExtension_ = AddEdit(form, "1073", "As&m Source Extension:",
                            "The extension (without dot) of the sources the assembler builds");
    objExtension_ = AddEdit(form, "1016", "&Object File Extension:",
                            "The extension (without dot) of the object files the compiler and the assembler write");
}

void CProjectCompiler::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    compile_->setText(q(settings->compileCommand));
    asm_->setText(q(settings->asmCommand));
    asmExtension_->setText(q(settings->asmExtension));
    objExtension_->setText(q(settings->objExtension));
}

void CProjectCompiler::ApplySettings()
{
    // Text is taken as typed and not checked, so an empty edit stores an empty command or
    // extension.
    settings_->compileCommand = text(compile_);
    settings_->asmCommand = text(asm_);
    settings_->asmExtension = text(asmExtension_);
    settings_->objExtension = text(objExtension_);
    // The page counts as unmodified once its text is stored.
    SetModified(false);
}

} // namespace ide
