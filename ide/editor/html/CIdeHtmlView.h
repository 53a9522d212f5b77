// The read-only view of an HTML file: a browser view (Qt WebEngine) that shows the page its
// document names, with printing and print preview.
#pragma once

#include "platform/ui/CommandMap.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/DocumentView.h"

#include <QWebEngineView>

#include <string>

class QPrinter;

namespace ide {

class CIdeHtmlView : public QWebEngineView, public platform::DocumentView, public platform::CommandTarget {
    Q_OBJECT
public:
    explicit CIdeHtmlView(QWidget* parent = nullptr);

    QWidget* Widget() override { return this; }
    // Goes to the page its document was opened with.
    void OnInitialUpdate() override;
    // Goes to the document's page again: after Save As, that is the new file.
    void OnUpdate(platform::DocumentView* sender) override;
    // Loads a file by its path, or a page by its address ("http:" or "https:").
    void Navigate(const std::string& path);

    // Prints the page on the printer and returns when it is done; false when it failed.
    bool PrintTo(QPrinter& printer);

    const platform::CommandMap* commandMap() const override { return &commands_; }
    bool ExecuteCommand(unsigned id) { return commands_.execute(id); }

private:
    void PrintWithDialog();
    void PrintPreview();

    platform::CommandMap commands_;
    bool bPrinting_ = false;
};

} // namespace ide
