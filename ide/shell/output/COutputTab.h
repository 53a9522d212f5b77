// The docking window "Output": the five panes on tabs (Build, Debug, Find in Files 1 and 2,
// Loader) and the one place WM_IDE_OUTPUT is carried out (clear, show, append, append a
// located line), its payload freed whatever happens to it.
#pragma once

#include "ide/build/OutputLocation.h"

#include <QDockWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QTabWidget;

namespace ide {

class CBuildOutput;
class COutputListView;
class IOutputHost;

class COutputTab : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kPaneCount = 5;

    explicit COutputTab(QWidget* parent = nullptr);

    // Adds the five panes in pane order; 0, or -1 when one could not be added.
    int CreateViews(IOutputHost* host);

    void AppendText(int pane, const std::string& text, std::unique_ptr<OutputLocation> record);
    void ClearTab(int pane);
    // Makes the pane's tab the active one; nothing for a pane that does not exist.
    void ShowTab(int pane);

    // The pane's view, or null when it does not exist.
    COutputListView* View(int pane) const;
    // The view of the active tab.
    COutputListView* ActiveView() const;
    int ActivePane() const;
    CBuildOutput* BuildOutput() const;

    // WM_IDE_OUTPUT: wParam = operation << 8 | pane; lParam the payload (freed here).
    intptr_t HandleOutputMessage(intptr_t wParam, intptr_t lParam);

private:
    QTabWidget* tabs_;
    std::array<COutputListView*, kPaneCount> views_{};
};

} // namespace ide
