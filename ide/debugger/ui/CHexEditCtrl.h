// The hex edit control: a block of bytes in an address, a hexadecimal and a character
// column, with a caret over bytes or nibbles, selection by keys and mouse, typing, inserting
// and removing, and the clipboard (raw bytes as "BinaryData" and text). It paints and
// measures; what keys, clicks and commands do is decided by its HexEditModel.
#pragma once

#include "ide/debugger/HexEditModel.h"

#include <QAbstractScrollArea>
#include <QPoint>

#include <memory>

class QAction;
class QMenu;

namespace ide {

class CHexEditCtrl : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The clipboard format of the raw bytes.
    static constexpr const char* kBinaryDataFormat = "BinaryData";

    explicit CHexEditCtrl(QWidget* parent = nullptr);

    virtual void SetData(const uint8_t* bytes, uint32_t length);
    uint32_t GetData(uint8_t* out, uint32_t capacity) const { return model_->GetData(out, capacity); }
    void GetSel(int64_t& start, int64_t& end) const { model_->GetSel(start, end); }
    void SetSel(int64_t start, int64_t end);
    bool IsSelected() const { return model_->IsSelected(); }
    void SetOptions(const HexEditModel::Options& options);
    void SetBytesPerRow(int count);
    void SetTopIndex(uint32_t offset);
    const HexEditModel& Model() const { return *model_; }

    // The size of one character cell in pixels.
    int CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }
    // The pixel point at the middle of a cell (column before the horizontal scroll, row from
    // the first shown one), for clicks.
    QPoint CellCenter(int column, int row) const;

    // The edit commands, each also reached by its key and the context menu.
    virtual void OnEditCopy();
    virtual void OnEditCut();
    virtual void OnEditPaste();
    virtual void OnEditDelete();
    virtual void OnEditSelectAll();
    virtual void OnEditUndo() {}

    // The context menu as it would open now (the caller owns it).
    virtual QMenu* MakeContextMenu();
    // The items of that menu, kept in each item's data: a derived control tells them apart
    // by it, whatever their texts show.
    enum class MenuItem { kUndo, kCut, kCopy, kPaste, kDelete, kSelectAll };
    static MenuItem ItemOf(const QAction* action);

protected:
    CHexEditCtrl(std::unique_ptr<HexEditModel> model, QWidget* parent);

    HexEditModel& EditModel() { return *model_; }
    // After the model changed: scroll bars and caret follow, the view is repainted.
    void Changed();

    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Measure();
    void UpdateScrollbars();
    void RunCommand(HexEditModel::Command command);
    void OnVerticalScroll(int row);
    void OnHorizontalScroll(int column);
    bool CanPaste() const;

    std::unique_ptr<HexEditModel> model_;
    int charWidth_ = 1;
    int lineHeight_ = 1;
    bool syncing_ = false;      // the scroll bars are being set from the model
    bool pressed_ = false;      // the left button is down
    bool dragging_ = false;     // ...and moved far enough to select
    QPoint pressPoint_;
    uint32_t pressCurrent_ = 0;
};

} // namespace ide
