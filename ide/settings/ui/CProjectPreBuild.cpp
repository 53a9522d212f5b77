/*
 * Shows the pre-build command in one watched edit and writes it back, trimmed of surrounding
 * spaces, when the sheet applies.
 */
#include "ide/settings/ui/CProjectPreBuild.h"

#include "ide/settings/CProjectSettings.h"
#include "platform/StringHelpers.h"

#include <QFormLayout>
#include <QLineEdit>

namespace ide {

CProjectPreBuild::CProjectPreBuild(QWidget* parent) : CProjectPropertyPage(parent)
{
    setObjectName(QStringLiteral("ProjectPreBuild"));
    QFormLayout* form = AddForm();
    command_ = AddEdit(form, "1075", "&Pre-Build:",
                       "A command the build runs in the project folder before it compiles; the build stops when it "
                       "fails. Empty: none");
}

void CProjectPreBuild::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    command_->setText(q(settings->preBuildCommand));
}

void CProjectPreBuild::ApplySettings()
{
    // Trimming means a command made only of spaces is stored as empty.
    settings_->preBuildCommand = platform::trimmed(text(command_));
    SetModified(false);
}

} // namespace ide
