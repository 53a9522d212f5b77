/*
 * Fills the Linker page's two fields from the project settings and writes them back when the sheet
 * applies. The link command is trimmed of surrounding spaces. The linker extensions go in and out
 * through the settings' own text form rather than as a list.
 */
#include "ide/settings/ui/CProjectLinker.h"

#include "ide/settings/CProjectSettings.h"
#include "platform/StringHelpers.h"

#include <QFormLayout>
#include <QLineEdit>

namespace ide {

CProjectLinker::CProjectLinker(QWidget* parent) : CProjectPropertyPage(parent)
{
    setObjectName(QStringLiteral("ProjectLinker"));
    QFormLayout* form = AddForm();
    link_ = AddEdit(form, "1077", "&Linker:",
                    "The command that links the project: {OBJFILES} stands for the object files, {TMPFILE} for the "
                    "file it writes");
    extensions_ = AddEdit(form, "1108", "Linker &Extensions:",
                          "Extensions (without dot, separated by commas) of the project's files that are not compiled "
                          "but handed to the linker, such as libraries");
}

void CProjectLinker::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    link_->setText(q(settings->linkCommand));
    extensions_->setText(q(settings->GetLinkExtensionsText()));
}

void CProjectLinker::ApplySettings()
{
    // Leading and trailing spaces of the command are dropped; splitting the extensions text is
    // left to SetLinkExtensionsText.
    settings_->linkCommand = platform::trimmed(text(link_));
    settings_->SetLinkExtensionsText(text(extensions_));
    SetModified(false);
}

} // namespace ide
