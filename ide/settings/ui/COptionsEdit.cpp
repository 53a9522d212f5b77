/*
 * The Editor page copies tab width, recent-list size, four flags and the font from the store in
 * SetOptions, shows them in OnInitDialog, reads them back in TakeControls and writes them in
 * ApplyOptions. The welcome-dialog box has no copy here; it works on the sheet's shared value.
 */
#include "ide/settings/ui/COptionsEdit.h"

#include "ide/settings/COptions.h"
#include "ide/settings/ui/COptionPages.h"
#include "ide/settings/ui/FontChoice.h"
#include "ide/settings/ui/IOptionsHost.h"
#include "ide/settings/ui/StartupCheckBox.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ide {

namespace {

// The object name lets the control be found by name.
QCheckBox* checkBox(const char* id, const char* text, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setObjectName(QString::fromLatin1(id));
    return box;
}

// A spin box whose edit takes only numbers in its range.
QSpinBox* spin(const char* id, int low, int high, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(id));
    box->setRange(low, high);
    return box;
}

} // namespace

// Tab stops run 1..15 and recent entries 0..15; QSpinBox clamps, so a stored tab width of 20 shows
// 15 and is written back as 15.
COptionsEdit::COptionsEdit(QWidget* parent)
    : COptionPropertyPage(parent), tabs_(spin("1015", 1, 15, this)), mru_(spin("1131", 0, 15, this)),
      save_(checkBox("1126", "&Auto save before running toolkit", this)), tooltips_(checkBox("1133", "&Show Tooltips", this)),
      startup_(checkBox("1137", "Show &welcome dialog at startup", this)),
      firstError_(checkBox("1138", "Automatically &Position on First Error", this)),
      replace_(checkBox("1143", "Replace ta&bs with spaces", this)), font_(this, "1117", "32779")
{
    setObjectName(QStringLiteral("OptionsEdit"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Tab stops:"), tabs_);
    form->addRow(QStringLiteral("&Recent files/projects"), mru_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QWidget* w : std::initializer_list<QWidget*>{save_, tooltips_, startup_, firstError_, replace_, font_.Sample(),
                                                       font_.Button()})
        layout->addWidget(w);
    layout->addStretch();
}

void COptionsEdit::SetOptions(COptions* options)
{
    COptionPropertyPage::SetOptions(options);
    // The copies are taken when the sheet is built, before the page is shown; an unopened page is
    // never applied.
    tabWidth_ = options->TabWidth;
    mruCount_ = options->MRUCount;
    saveBeforeToolkit_ = options->SaveBeforeToolkit;
    showTooltips_ = options->ShowTooltips;
    gotoFirstError_ = options->GotoFirstError;
    replaceTabs_ = options->ReplaceTabsWithSpaces;
    font_.Take(options->Font);
}

void COptionsEdit::OnInitDialog()
{
    tabs_->setValue(tabWidth_);
    mru_->setValue(mruCount_);
    // Any nonzero stored value shows as checked and comes back as 1.
    save_->setChecked(saveBeforeToolkit_ != 0);
    tooltips_->setChecked(showTooltips_ != 0);
    firstError_->setChecked(gotoFirstError_ != 0);
    replace_->setChecked(replaceTabs_ != 0);
    // The box is handed to BindStartupCheckBox with the sheet, whose ShowStartupDialog value
    // ApplyChanges writes.
    BindStartupCheckBox(startup_, Sheet());
    font_.Show();
}

void COptionsEdit::TakeControls()
{
    // The font is not read here; font_ keeps its own value.
    tabWidth_ = tabs_->value();
    mruCount_ = mru_->value();
    saveBeforeToolkit_ = save_->isChecked() ? 1 : 0;
    showTooltips_ = tooltips_->isChecked() ? 1 : 0;
    gotoFirstError_ = firstError_->isChecked() ? 1 : 0;
    replaceTabs_ = replace_->isChecked() ? 1 : 0;
}

void COptionsEdit::ApplyOptions()
{
    options_->TabWidth = tabWidth_;
    options_->Font = font_.Font();
    // Marked changed on every apply, even when the font is unchanged.
    options_->fontChanged = 1;
    // Runs after TabWidth and Font are written but before the other fields; without a sheet or
    // host it is skipped.
    if (Sheet() && Sheet()->Host())
        Sheet()->Host()->ApplyEditorOptionsToDocuments();
    options_->MRUCount = mruCount_;
    options_->SaveBeforeToolkit = saveBeforeToolkit_;
    options_->ShowTooltips = showTooltips_;
    options_->GotoFirstError = gotoFirstError_;
    options_->ReplaceTabsWithSpaces = replaceTabs_;
    // Called last, after all fields are in the store.
    options_->LoadKeywordTable();
}

} // namespace ide
