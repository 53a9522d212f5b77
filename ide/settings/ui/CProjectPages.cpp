/*
 * Builds the modal Project Settings sheet: nine pages in tabs over the project's settings, with
 * OK, Cancel and Apply. Each page is added through AddPage, which hands it the settings at once
 * and wires its modifiedChanged signal to the Apply button's state. AddPage also keeps the page's
 * apply and modified calls in pages_. Apply and OK both run OnApplyNow, which applies every page,
 * modified or not, and then saves the project; Cancel applies nothing.
 */
#include "ide/settings/ui/CProjectPages.h"

#include "ide/settings/CProject.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/CProjectCompiler.h"
#include "ide/settings/ui/CProjectDebugger.h"
#include "ide/settings/ui/CProjectEnv.h"
#include "ide/settings/ui/CProjectGeneral.h"
#include "ide/settings/ui/CProjectLinker.h"
#include "ide/settings/ui/CProjectOutput.h"
#include "ide/settings/ui/CProjectPlugins.h"
#include "ide/settings/ui/CProjectPostBuild.h"
#include "ide/settings/ui/CProjectPreBuild.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

CProjectPages::CProjectPages(CProject& project, COptions& options, const ISimDeviceCatalogue& simDevices, QWidget* parent,
                             int firstPage)
    : QDialog(parent), project_(project), tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this))
{
    setObjectName(QStringLiteral("ProjectPages"));
    setWindowTitle(QString::fromStdString(platform::loadString(IDS_PROJECT_SETTINGS_CAPTION)));
    // Every page's tab in sight: the sheet is as wide as its tabs.
    tabs_->setUsesScrollButtons(false);
    // Pages are added in the order of the k...Page constants, so each constant is both a tab index
    // and an index into pages_.
    AddPage(new CProjectGeneral(options, project, simDevices), QStringLiteral("General"));
    AddPage(new CProjectDebugger, QStringLiteral("Debugger"));
    AddPage(new CProjectEnv, QStringLiteral("Environment"));
    AddPage(new CProjectCompiler, QStringLiteral("Compiler"));
    AddPage(new CProjectLinker, QStringLiteral("Linker"));
    AddPage(new CProjectOutput, QStringLiteral("Output"));
    AddPage(new CProjectPreBuild, QStringLiteral("Pre-Build"));
    AddPage(new CProjectPostBuild, QStringLiteral("Post-Build"));
    AddPage(new CProjectPlugins, QStringLiteral("Visual Plugins"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CProjectPages::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &CProjectPages::reject);
    ApplyButton()->setText(QStringLiteral("&Apply"));
    connect(ApplyButton(), &QPushButton::clicked, this, &CProjectPages::OnApplyNow);
    // An out-of-range first page is clamped: 20 opens the last tab (8), and -3 opens the first.
    tabs_->setCurrentIndex(std::clamp(firstPage, 0, static_cast<int>(pages_.size()) - 1));
    // No page is modified yet, so Apply starts disabled.
    UpdateApplyButton();
}

CProjectPages::~CProjectPages() = default;

template <class PageType>
void CProjectPages::AddPage(PageType* page, const QString& title)
{
    page->SetSettings(&project_.settings);
    connect(page, &PageType::modifiedChanged, this, &CProjectPages::UpdateApplyButton);
    // The closures keep each page's own type, so pages_ can call any page class through the same
    // two function members.
    pages_.push_back({page, [page] { page->ApplySettings(); }, [page] { return page->IsModified(); }});
    tabs_->addTab(page, title);
}

QPushButton* CProjectPages::ApplyButton() const
{
    return buttons_->button(QDialogButtonBox::Apply);
}

void CProjectPages::UpdateApplyButton()
{
    ApplyButton()->setEnabled(std::any_of(pages_.begin(), pages_.end(), [](const Entry& e) { return e.modified(); }));
}

void CProjectPages::OnApplyNow()
{
    // Pages are applied in this fixed order, not the tab order: Output comes before Compiler and
    // Linker, and Environment comes near the end. An index past the page count is skipped.
    for (int index : {kGeneralPage, kDebuggerPage, kOutputPage, kCompilerPage, kLinkerPage, kPreBuildPage,
                      kPostBuildPage, kEnvironmentPage, kPluginsPage})
        if (index < static_cast<int>(pages_.size()))
            pages_[static_cast<std::size_t>(index)].apply();
    project_.Save();
}

void CProjectPages::accept()
{
    OnApplyNow();
    QDialog::accept();
}

bool CProjectPages::Edit(CProject& project, COptions& options, const ISimDeviceCatalogue& simDevices, QWidget* parent)
{
    CProjectPages sheet(project, options, simDevices, parent);
    return sheet.exec() == QDialog::Accepted;
}

} // namespace ide
