/*
 * Builds the Output dock as a tab widget along the bottom, with one view per pane, and sends
 * pane-addressed requests to those views. Until CreateViews runs, views_ holds nulls, so View,
 * BuildOutput and the forwarding calls find nothing. Each view's tab index is its pane number,
 * which lets ActivePane simply read the current tab. HandleOutputMessage splits wParam into a pane
 * and an operation and forwards the request to ClearTab, ShowTab or AppendText.
 */
#include "ide/shell/output/COutputTab.h"

#include "ide/shell/output/CBuildOutput.h"
#include "ide/shell/output/CDebugTabListView.h"
#include "ide/shell/output/CFindFileListView.h"
#include "ide/shell/output/CLoaderOutputListView.h"
#include "ide/shell/core/IdeMessages.h"

#include <QTabWidget>

namespace ide {

COutputTab::COutputTab(QWidget* parent) : QDockWidget(QStringLiteral("Output"), parent), tabs_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("Bar102"));
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    setWidget(tabs_);
}

int COutputTab::CreateViews(IOutputHost* host)
{
    // Captions are indexed by pane number, so their order must follow the IDE_PANE_* values.
    static const char* const kCaptions[kPaneCount] = {"Build", "Debug", "Find in Files 1", "Find in Files 2", "Loader"};
    for (int pane = 0; pane < kPaneCount; ++pane) {
        COutputListView* view = nullptr;
        // Three panes have their own classes; every other pane number gets a find-in-files view
        // that is told which pane it is.
        if (pane == IDE_PANE_BUILD)
            view = new CBuildOutput(tabs_);
        else if (pane == IDE_PANE_LOADER)
            view = new CLoaderOutputListView(tabs_);
        else if (pane == IDE_PANE_DEBUG)
            view = new CDebugTabListView(tabs_);
        else
            view = new CFindFileListView(pane, tabs_);
        view->SetHost(host);
        // The tab index has to equal the pane number because ActivePane hands the tab index out as
        // a pane. A mismatch stops creation with -1 and leaves the later panes null.
        if (tabs_->addTab(view, QString::fromLatin1(kCaptions[pane])) != pane)
            return -1;
        views_[pane] = view;
    }
    tabs_->setCurrentIndex(IDE_PANE_BUILD);
    return 0;
}

COutputListView* COutputTab::View(int pane) const
{
    return pane >= 0 && pane < kPaneCount ? views_[pane] : nullptr;
}

COutputListView* COutputTab::ActiveView() const
{
    return View(ActivePane());
}

int COutputTab::ActivePane() const
{
    return tabs_->currentIndex();
}

CBuildOutput* COutputTab::BuildOutput() const
{
    // The cast is unchecked because only the Build pane is created as CBuildOutput; it returns
    // null before CreateViews.
    return static_cast<CBuildOutput*>(views_[IDE_PANE_BUILD]);
}

void COutputTab::AppendText(int pane, const std::string& text, std::unique_ptr<OutputLocation> record)
{
    if (COutputListView* view = View(pane))
        view->AddLine(text, std::move(record));
}

void COutputTab::ClearTab(int pane)
{
    if (COutputListView* view = View(pane))
        view->ClearAll();
}

void COutputTab::ShowTab(int pane)
{
    if (View(pane) && pane != ActivePane())
        tabs_->setCurrentIndex(pane);
}

intptr_t COutputTab::HandleOutputMessage(intptr_t wParam, intptr_t lParam)
{
    const int pane = OutputPane(wParam);
    switch (OutputOperation(wParam)) {
    case IDE_OUTPUT_CLEAR:
        ClearTab(pane);
        break;
    case IDE_OUTPUT_SHOW:
        ShowTab(pane);
        break;
    case IDE_OUTPUT_TEXT:
        // The payload is taken before the pane is looked up, so a message for an unknown pane
        // still consumes it. Plain text messages carry no location record.
        if (auto text = TakeOutputText(lParam))
            AppendText(pane, *text, nullptr);
        break;
    case IDE_OUTPUT_LOCATED:
        if (auto located = TakeOutputLocatedText(lParam))
            AppendText(pane, located->text,
                       std::make_unique<OutputLocation>(OutputLocation{located->line, 0, located->file}));
        break;
    default:
        break;
    }
    return 0;
}

} // namespace ide
