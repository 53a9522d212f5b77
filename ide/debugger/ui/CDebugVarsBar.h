// The variables window: the local variables of the function the program stopped in and the
// program's globals as a tree under "Local Variables" and "Global Variables", structure
// members and array elements under their row, each with its value, address and memory type.
// Values that changed since the previous stop are marked; a value typed into its cell is
// written through the debug session in the byte order it was read. What cannot be written
// (no value, an array's address, a register of an ARM target) stays read-only.
#pragma once

#include "ide/debugger/IDebugWindows.h"
#include "ide/debugger/WatchVariableRules.h"
#include "ide/debugger/ui/CDebugVariableGrid.h"

#include <QWidget>

#include <functional>
#include <set>
#include <unordered_map>
#include <vector>

namespace ide {

class CIdeDebug;

class CDebugVarsBar : public QWidget, public IDebugVariablesWindow {
    Q_OBJECT
public:
    using SessionSource = std::function<CIdeDebug*()>;
    // Command ids of the window's context menu.
    static constexpr unsigned kHexadecimalDisplay = 32854;
    static constexpr unsigned kExtend = 32946;
    static inline const QColor kChangedColor{0xC0, 0, 0};

    explicit CDebugVarsBar(QWidget* parent = nullptr);

    // Where the current debug session is found (none: edits write nothing).
    void SetSessionSource(SessionSource source) { session_ = std::move(source); }

    void SetMemoryTypeName(int index, const std::string& name) override;
    void BeginStop() override;
    void SetVariables(std::vector<IDE_WatchVariable> rows) override;
    std::set<std::string> GetOpenArrays() const override { return openArrays_; }
    std::string FormatValue(const IDE_WatchVariable& row) const;

    // A value typed into the value cell of row.
    void OnValueEdited(intptr_t row, const QString& text);
    void OnHexadecimalDisplay();
    // The bit editor on the selected row.
    void OnExtend();
    bool CanEditRow(intptr_t row) const;
    bool CanExtend() const;

    bool IsHexadecimal() const { return hexadecimal_; }
    const std::vector<IDE_WatchVariable>& GetRows() const { return rows_; }
    CDebugVariableGrid& Grid() { return *grid_; }
    // The row shown for a name as the program writes it (a variable, "s.x", "a[2]"): the
    // locals before the globals; null when none has it.
    const IDE_WatchVariable* FindRow(const std::string& displayName) const;
    // The last text shown on the frame's status bar for a refused edit.
    const QString& GetStatusText() const { return statusText_; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Writes the row's new value through the session and shows the value cell again.
    void writeValue(intptr_t row, uint64_t value);
    void showStatus(const QString& text);
    void refreshValueCell(std::size_t row);
    // The cells of a row's item, shown before as before (null for a new item); marked when
    // its value differs from the one the item showed at the previous stop.
    void showRow(std::size_t row, CSuperGridCtrl::Item* item, const IDE_WatchVariable* before);
    // The value cell red when the row's value differs from the one its item showed at the
    // previous stop (or first in this one).
    void markRow(std::size_t row);
    // The array row an item shows; null for any other item.
    const IDE_WatchVariable* arrayOf(CSuperGridCtrl::Item* item) const;
    // The user opened an item: an array's elements become rows, read at once.
    void onExpanded(CSuperGridCtrl::Item* item);

    CDebugVariableGrid* grid_;
    SessionSource session_;
    bool hexadecimal_ = false;
    bool reformat_ = true; // the names or the toolkit changed: every row's texts anew
    std::vector<IDE_WatchVariable> rows_;
    std::vector<CSuperGridCtrl::Item*> items_; // the tree item of each row
    std::unordered_map<CSuperGridCtrl::Item*, IDE_WatchVariable> stopRows_; // as the previous stop showed them
    std::vector<std::string> memoryTypeNames_;
    std::set<std::string> openArrays_; // expanded arrays, whose elements are rows
    WatchContext context_;
    QString statusText_;
};

} // namespace ide
