/*
 * Shows the post-build command and its execute condition, a combo box of four words sorted
 * alphabetically to NO, ON ERROR, ON SUCCESS, YES. The condition is kept as text in
 * conditionText_: it is set from the settings and replaced only when the user activates an item.
 * ApplySettings therefore writes back the stored text unchanged unless the user made a choice.
 */
#include "ide/settings/ui/CProjectPostBuild.h"

#include "ide/settings/CProjectSettings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace ide {

CProjectPostBuild::CProjectPostBuild(QWidget* parent) : CProjectPropertyPage(parent), condition_(new QComboBox(this))
{
    setObjectName(QStringLiteral("ProjectPostBuild"));
    QFormLayout* form = AddForm();
    command_ = AddEdit(form, "1076", "&Post-Build:",
                       "A command the build runs in the project folder after it made the output file. Empty: none");
    condition_->setObjectName(QStringLiteral("1165"));
    condition_->setToolTip(QStringLiteral("When the post-build command runs: YES after every build, ON SUCCESS after a "
                                          "build without errors, ON ERROR after a failed one, NO never"));
    QStringList items{QStringLiteral("YES"), QStringLiteral("ON SUCCESS"), QStringLiteral("ON ERROR"), QStringLiteral("NO")};
    items.sort();
    condition_->addItems(items);
    form->addRow(QStringLiteral("&Execute condition:"), condition_);
    Watch(condition_);
    // activated fires only on a user's choice, not on the setCurrentIndex below, so loading the
    // settings never overwrites conditionText_.
    connect(condition_, &QComboBox::activated, this, [this] { conditionText_ = condition_->currentText().toStdString(); });
}

void CProjectPostBuild::SetSettings(CProjectSettings* settings)
{
    CProjectPropertyPage::SetSettings(settings);
    command_->setText(q(settings->postBuildCommand));
    conditionText_ = settings->postBuildAlwaysExecute;
    // The item that begins with the stored text, without regard to case; none for a text
    // that begins no item (an empty one included).
    int index = -1;
    for (int i = 0; i < condition_->count() && index < 0 && !conditionText_.empty(); ++i)
        if (condition_->itemText(i).startsWith(q(conditionText_), Qt::CaseInsensitive))
            index = i;
    // For example, a stored "on" first matches ON ERROR (index 1) in sorted order. A stored
    // "maybe" matches nothing, so index -1 leaves the box blank and the placeholder shows the
    // stored text.
    condition_->setCurrentIndex(index);
    condition_->setPlaceholderText(q(conditionText_));
}

void CProjectPostBuild::ApplySettings()
{
    settings_->postBuildCommand = text(command_);
    settings_->postBuildAlwaysExecute = conditionText_;
    SetModified(false);
}

} // namespace ide
