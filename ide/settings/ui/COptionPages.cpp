/*
 * Builds the Options sheet from four pages that share this sheet, the store and one
 * PendingPortMap, and guards page changes: leaving a page runs its OnKillActive, which may refuse
 * and pull the tab back. Pages are initialized only when opened; accept takes the opened pages'
 * controls, and ApplyChanges, called separately, writes the port map and then those pages.
 */
#include "ide/settings/ui/COptionPages.h"

#include "ide/settings/COptions.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ui/COptionsEdit.h"
#include "ide/settings/ui/COptionsGeneral.h"
#include "ide/settings/ui/COptionsLoader.h"
#include "ide/settings/ui/COptionsTerminal.h"
#include "ide/settings/ui/IOptionsHost.h"
#include "platform/StringTable.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ide {

COptionPages::COptionPages(COptions& options, IOptionsHost* host, QWidget* parent, int firstPage)
    : QDialog(parent), options_(options), host_(host), tabs_(new QTabWidget(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      showStartupDialog_(options.ShowStartupDialog)
{
    setObjectName(QStringLiteral("OptionPages"));
    setWindowTitle(QString::fromStdString(platform::loadString(IDS_OPTIONS_CAPTION)));
    // Terminal and Loader get the same portMap_, so a COM name one maps shows in the other.
    pages_ = {new COptionsGeneral, new COptionsEdit, new COptionsTerminal(portMap_), new COptionsLoader(portMap_)};
    const char* titles[] = {"General", "Editor", nullptr, nullptr};
    // A null title means the caption comes from the string table by the id at the same index.
    const unsigned captionIds[] = {0, 0, IDS_OPTIONS_TERMINAL, IDS_OPTIONS_LOADER};
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->SetSheet(this);
        pages_[i]->SetOptions(&options_);
        const QString title = titles[i] ? QString::fromLatin1(titles[i]) : QString::fromStdString(platform::loadString(captionIds[i]));
        tabs_->addTab(pages_[i], title);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &COptionPages::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &COptionPages::reject);
    // firstPage 7 becomes 3 and -1 becomes 0; set before currentChanged is connected, so no leave
    // check runs here.
    current_ = std::clamp(firstPage, 0, static_cast<int>(pages_.size()) - 1);
    tabs_->setCurrentIndex(current_);
    connect(tabs_, &QTabWidget::currentChanged, this, &COptionPages::onTabChange);
}

COptionPages::~COptionPages() = default;

void COptionPages::SetShowStartupDialog(int value)
{
    if (value == showStartupDialog_)
        return;
    showStartupDialog_ = value;
    emit showStartupDialogChanged(value);
}

void COptionPages::onTabChange(int index)
{
    // Setting the tab back below emits currentChanged again; this flag ignores that echo.
    if (switching_)
        return;
    COptionPropertyPage* leaving = pages_.at(static_cast<std::size_t>(current_));
    // A page never opened has nothing to check; a refusing page pulls the tab back to current_.
    if (leaving->IsInitialized() && !leaving->OnKillActive()) {
        switching_ = true;
        tabs_->setCurrentIndex(current_);
        switching_ = false;
        return;
    }
    current_ = index;
    pages_.at(static_cast<std::size_t>(index))->Initialize();
}

void COptionPages::accept()
{
    COptionPropertyPage* page = pages_.at(static_cast<std::size_t>(current_));
    // A refusal on the open page keeps the dialog open with nothing taken.
    if (page->IsInitialized() && !page->OnKillActive())
        return;
    for (COptionPropertyPage* p : pages_)
        if (p->IsInitialized())
            p->TakeControls();
    QDialog::accept();
}

void COptionPages::ApplyChanges()
{
    // Before the Terminal page hands the terminal its port, whose device may be a new name.
    portMap_.Write();
    bool showsStartup = false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]->IsInitialized())
            continue;
        pages_[i]->ApplyOptions();
        // The startup choice is written only if the General or Editor page, the two showing it,
        // was opened.
        showsStartup = showsStartup || i == kGeneralPage || i == kEditorPage;
    }
    if (showsStartup)
        options_.ShowStartupDialog = showStartupDialog_;
    if (host_)
        host_->RecreateDefaultProject();
}

} // namespace ide
