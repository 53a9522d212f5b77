// The memory window's hex view: the hex edit control over the simulated memory. Its length
// is the memory's, every typed byte goes to the device through the owner first, nothing is
// inserted, removed, cut or pasted; Copy works as in any hex edit.
#pragma once

#include "ide/debugger/ui/CHexEditCtrl.h"

namespace ide {

class CIdeHexEdit : public CHexEditCtrl {
    Q_OBJECT
public:
    static constexpr int kControlId = 139;

    explicit CIdeHexEdit(QWidget* parent = nullptr);

    void SetOwner(IdeHexEditModel::Owner* owner) { IdeModel().SetOwner(owner); }
    // Shows the address's row first when the address lies inside the data.
    void GoTo(uint32_t address);
    // Later data marks the bytes that differ from the data shown now.
    void BeginStop() { IdeModel().BeginStop(); }

    void OnEditCut() override {}
    void OnEditPaste() override {}
    void OnEditUndo() override {}
    QMenu* MakeContextMenu() override;

private:
    IdeHexEditModel& IdeModel();
};

} // namespace ide
