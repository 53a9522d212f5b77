// The Debug pane of the output window: everything the debugger reports. Simulator and
// debug-map libraries hand over texts of several lines with tabs and carriage returns; each
// line of such a text becomes one row.
#pragma once

#include "ide/shell/output/COutputListView.h"

#include <string>
#include <vector>

namespace ide {

// The rows of a debugger text: split at line feeds; a final line feed ends the last row
// without starting another, and an empty text gives no row. (Carriage returns and tabs are
// the rows' own business.)
std::vector<std::string> SplitDebugText(const std::string& text);

class CDebugTabListView : public COutputListView {
    Q_OBJECT
public:
    explicit CDebugTabListView(QWidget* parent = nullptr);

    // Each row gets a copy of the record.
    void AddLine(const std::string& text, std::unique_ptr<OutputLocation> record) override;
};

} // namespace ide
