/*
 * Shows an HTML document's page in a browser view and prints it. OnInitialUpdate and OnUpdate both
 * navigate to the document's stored path, so after Save As the view reloads the new file. The
 * print commands and the page's own print requests all go through PrintTo, which blocks until the
 * browser reports the result.
 */
#include "ide/editor/html/CIdeHtmlView.h"

#include "ide/editor/html/CIdeHtmlDoc.h"
#include "platform/ui/CommandIds.h"

#include <QEventLoop>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>
#include <QWebEnginePage>

namespace ide {

CIdeHtmlView::CIdeHtmlView(QWidget* parent) : QWebEngineView(parent)
{
    commands_.on(cmd::FILE_PRINT, [this] { PrintWithDialog(); });
    commands_.on(cmd::FILE_PRINT_DIRECT, [this] { PrintWithDialog(); });
    commands_.on(cmd::FILE_PRINT_PREVIEW, [this] { PrintPreview(); });
    // A page that asks to be printed (window.print()) gets the same dialog.
    connect(page(), &QWebEnginePage::printRequested, this, [this] { PrintWithDialog(); });
}

void CIdeHtmlView::OnInitialUpdate()
{
    if (auto* document = dynamic_cast<CIdeHtmlDoc*>(GetDocument()))
        Navigate(document->GetOpenedPath());
}

void CIdeHtmlView::OnUpdate(platform::DocumentView*)
{
    OnInitialUpdate();
}

void CIdeHtmlView::Navigate(const std::string& path)
{
    const QString text = QString::fromStdString(path);
    if (IsWebAddress(path))
        load(QUrl(text));
    else
        load(QUrl::fromLocalFile(text));
}

bool CIdeHtmlView::PrintTo(QPrinter& printer)
{
    // The browser prints in the background; the preview and the callers need the pages now.
    if (bPrinting_)
        return false;
    // A second request that arrives while one waits in the nested event loop, such as a preview
    // repaint, gets false instead of starting another print.
    bPrinting_ = true;
    bool success = false;
    QEventLoop loop;
    // The lambda captures success and loop by reference, and they stay valid because loop.exec()
    // returns only after printFinished has quit it. Disconnecting afterwards keeps a later print
    // from reaching this finished frame.
    const auto done = connect(this, &QWebEngineView::printFinished, &loop, [&](bool ok) {
        success = ok;
        loop.quit();
    });
    print(&printer);
    loop.exec();
    disconnect(done);
    bPrinting_ = false;
    return success;
}

void CIdeHtmlView::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer);
}

void CIdeHtmlView::PrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview asks for pages each time it repaints, and each request prints synchronously into
    // the preview's printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
}

} // namespace ide
