// The variables window's tree grid: name, value, address and memory type of every row, the
// value cell edited in place on rows without children, a double click on such a row opening
// the bit editor, and the Delete key kept from the grid.
#pragma once

#include "platform/ui/CSuperGridCtrl.h"

namespace ide {

class CDebugVarsBar;

class CDebugVariableGrid : public CSuperGridCtrl {
    Q_OBJECT
public:
    static constexpr int kControlId = 101;
    enum Column { kName = 0, kValue = 1, kAddress = 2, kMemoryType = 3 };

    explicit CDebugVariableGrid(CDebugVarsBar& bar, QWidget* parent = nullptr);

protected:
    bool CanEditCell(Item* item, int column) const override;
    bool OnEnter(Item* item, int column) override;
    void OnEndEdit(Item* item, int column, const QString& text) override;
    void OnDoubleClick(Item* item, int column) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDebugVarsBar& bar_;
};

} // namespace ide
