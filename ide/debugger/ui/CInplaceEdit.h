// The registers list's in-place editor: over a value cell it takes hexadecimal digits; over
// a sub-register's bits a letter of the sub-register toggles that bit's letter and "_".
// Arrow keys at its edges, Enter and losing the focus tell the list where the edit goes
// next (posted, as the list may move or end the edit). Red while changed, green otherwise.
#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>

namespace ide {

class CInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 126;
    // What the editor tells the list.
    enum Notify { kLeft = 0, kRight = 1, kUp = 2, kDown = 3, kEnd = 4 };

    explicit CInplaceEdit(QWidget* parent = nullptr);

    // The cell's kind (2 value, 3 bits; anything else is read-only) and, for bits, its letters.
    void SetCell(int kind, const std::string& letters);
    int GetKind() const { return kind_; }
    // The value the text stands for.
    uint32_t GetValue() const;
    void SetModifiedState(bool modified);

    std::function<void(int code)> notify;
    // A double click on the editor is one on its cell: the list opens the bit editor.
    std::function<void(const QPoint& globalPoint)> doubleClicked;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Post(int code);
    void UpdateColour();

    int kind_ = 0;
    std::string letters_;
};

} // namespace ide
