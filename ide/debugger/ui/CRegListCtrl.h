// The registers list: a row per register of the simulated device with its name, its value
// and, in "Extended", its sub-register's bits. A click on a value or bits cell edits it in
// place, a double click or the context menu opens the bit editor on the row's register.
// A change is written to the simulator at once (only the register edited), the values are
// read back, and the session refreshes the other debugger windows. Edits need a session
// whose program is stopped.
#pragma once

#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/RegisterCells.h"

#include <QTableWidget>

#include <functional>
#include <map>
#include <string>

namespace ide {

class CEditExDlg;
class CIdeDebug;
class CInplaceEdit;

class CRegListCtrl : public QTableWidget, public IDebugRegisterWindow {
    Q_OBJECT
public:
    static constexpr int kControlId = 129;
    // The other windows the session refreshes after a change here: memory, call stack,
    // variables and special features.
    static constexpr int kRefreshOthers = 0x10D;

    explicit CRegListCtrl(QWidget* parent = nullptr);

    // Where the list finds the application's current session (null while none runs).
    void SetSession(std::function<CIdeDebug*()> session) { session_ = std::move(session); }
    // How the bit editor is run (tests answer it); exec by default.
    std::function<int(CEditExDlg&)> runBitEditor;

    // Called by the debug session.
    void LoadRegisters(IdeSimInterface& simulator) override;
    void BeginStop() override { stopShown_ = shown_; }
    void RefreshValues() override;
    void Repaint() override;

    const RegisterCells& Cells() const { return cells_; }
    CInplaceEdit* Editor() const { return editor_; }
    // The row and column being edited, or -1.
    int EditRow() const { return editing_ ? editRow_ : -1; }
    int EditColumn() const { return editing_ ? editColumn_ : -1; }
    // Whether a value differs from the one shown at the previous stop (it is drawn red).
    bool IsChanged(int row, int column) const;

    void StartEdit(int column, int row);
    void EndEdit();
    void OnEditNotify(int code);
    // The bit editor on the register of the row at a point of the screen.
    void EditRegisterBits(const QPoint& globalPoint);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The current session with its program stopped; else null, with the reason shown.
    CIdeDebug* EditableSession();
    IdeSimInterface* Simulator() const;
    void CommitEdit();
    void PlaceEditor();
    void SetCellText(int row, int column, const std::string& text);
    void ChangedByUser();

    std::function<CIdeDebug*()> session_;
    IdeSimInterface* simulator_ = nullptr;
    RegisterCells cells_;
    CInplaceEdit* editor_;
    bool editing_ = false;
    bool ending_ = false;
    int editColumn_ = -1, editRow_ = -1, editCell_ = -1;
    std::map<std::pair<int, int>, std::string> shown_;
    std::map<std::pair<int, int>, std::string> stopShown_; // as the previous stop left them
    std::map<std::pair<int, int>, bool> changed_;
};

} // namespace ide
