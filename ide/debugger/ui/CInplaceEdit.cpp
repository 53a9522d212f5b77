/*
 * Implements the in-place editor's key filtering, colouring and notices to the list. SetCell fixes
 * the kind that the key handler and GetValue go by, so the list calls it before each edit.
 * GetValue parses the text with ParseHexValue or BitsValue according to that kind. Keys that leave
 * the cell, and losing the focus, reach the list only through Post, on a zero-delay timer.
 */
#include "ide/debugger/ui/CInplaceEdit.h"

#include "ide/debugger/RegisterCells.h"

#include <QApplication>
#include <cctype>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimer>

namespace ide {

CInplaceEdit::CInplaceEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("InplaceEdit%1").arg(kControlId));
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textEdited, this, [this] { UpdateColour(); });
    UpdateColour();
}

void CInplaceEdit::SetCell(int kind, const std::string& letters)
{
    kind_ = kind;
    // Letters matter only for bit cells; for any other kind they are cleared.
    letters_ = kind == CCell::kBitLetters ? letters : std::string();
    setReadOnly(kind != CCell::kHexValue && kind != CCell::kBitLetters);
    // Eight hexadecimal characters hold a 32-bit value; 32767 is QLineEdit's default maximum, so
    // other kinds get no tighter limit.
    setMaxLength(kind == CCell::kHexValue ? 8 : 32767);
}

uint32_t CInplaceEdit::GetValue() const
{
    const std::string shown = text().toStdString();
    return kind_ == CCell::kBitLetters ? BitsValue(shown) : ParseHexValue(shown);
}

void CInplaceEdit::SetModifiedState(bool modified)
{
    setModified(modified);
    UpdateColour();
}

void CInplaceEdit::UpdateColour()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    // QLineEdit sets isModified on every user edit, and the textEdited connection recolours then,
    // so typing turns the text red until SetModifiedState(false).
    colours.setColor(QPalette::Text, isModified() ? QColor(255, 0, 0) : QColor(0, 128, 0));
    setPalette(colours);
}

void CInplaceEdit::Post(int code)
{
    // Posted: the list may hide or move this editor, which must first finish its event.
    QTimer::singleShot(0, this, [this, code] {
        if (notify)
            notify(code);
    });
}

void CInplaceEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Post(kEnd); return;
    case Qt::Key_Up: Post(kUp); return;
    case Qt::Key_Down: Post(kDown); return;
    // Left and Right still move the cursor; only at the first or last position do they also tell
    // the list to move to the neighbouring cell.
    case Qt::Key_Left:
        if (cursorPosition() == 0)
            Post(kLeft);
        QLineEdit::keyPressEvent(e);
        return;
    case Qt::Key_Right:
        if (cursorPosition() >= text().size())
            Post(kRight);
        QLineEdit::keyPressEvent(e);
        return;
    default: break;
    }
    // The navigation keys above also work in read-only cells; every other key is dropped there.
    if (isReadOnly())
        return;
    const QString typed = e->text();
    if (kind_ == CCell::kBitLetters) {
        // Backspace and Delete carry one character of text too, so they are excluded here or they
        // would reach ToggleBitLetter.
        if (typed.size() != 1 || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
            return;
        std::string shown = text().toStdString();
        if (ToggleBitLetter(shown, letters_, typed.at(0).toLatin1())) {
            // setText moves the cursor to the end, so its position is saved and restored around
            // it.
            const int cursor = cursorPosition();
            setText(QString::fromStdString(shown));
            setCursorPosition(cursor);
            SetModifiedState(true);
        }
        return;
    }
    // A value: hexadecimal digits, "." and ordinary editing.
    const bool editing = e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Home ||
                         e->key() == Qt::Key_End;
    // Other keys, such as letters beyond f, never reach QLineEdit.
    const bool digit = typed.size() == 1 && (std::isxdigit(typed.at(0).toLatin1()) || typed.at(0) == QLatin1Char('.'));
    if (editing || digit)
        QLineEdit::keyPressEvent(e);
}

void CInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (doubleClicked)
        doubleClicked(e->globalPosition().toPoint());
}

void CInplaceEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Focus to the list itself (a click on another cell) ends the edit there instead.
    QWidget* now = QApplication::focusWidget();
    // The editor is made inside the list's viewport, so its grandparent is the list.
    QWidget* list = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (isVisible() && now != list && now != parentWidget())
        Post(kEnd);
}

} // namespace ide
