/*
 * Turns a key press into a command id by looking it up in one of two tables of key, modifier and
 * command entries. One table holds the moves, selections, bookmarks, copy and find of the text
 * view; the other holds the editing keys. Each table is built on its first lookup and kept for the
 * rest of the program's run. Modifiers are compared exactly, so one key gives different commands
 * with Shift, Ctrl or both. A combination that is not in the table gives 0.
 */
#include "ide/editor/ui/TextViewKeys.h"

#include "ide/editor/ui/TextEditCommandIds.h"
#include "ide/editor/ui/TextViewCommandIds.h"
#include "platform/ui/CommandIds.h"

#include <vector>

namespace ide {

namespace {

// One accelerator: a Qt key code, the exact set of modifiers it needs and the command it sends.
struct KeyEntry {
    int key;
    Qt::KeyboardModifiers modifiers;
    unsigned id;
};

// Plain arrows move the caret, Shift extends the selection, and Ctrl moves by words or scrolls. F2
// and the digit keys with Ctrl or Alt handle bookmarks.
std::vector<KeyEntry> BuildTable()
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                alt = Qt::AltModifier;
    std::vector<KeyEntry> t = {
        {Qt::Key_Left, none, ID_EDIT_CHAR_LEFT},          {Qt::Key_Left, shift, ID_EDIT_EXT_CHAR_LEFT},
        {Qt::Key_Right, none, ID_EDIT_CHAR_RIGHT},        {Qt::Key_Right, shift, ID_EDIT_EXT_CHAR_RIGHT},
        {Qt::Key_Left, ctrl, ID_EDIT_WORD_LEFT},          {Qt::Key_Left, ctrl | shift, ID_EDIT_EXT_WORD_LEFT},
        {Qt::Key_Right, ctrl, ID_EDIT_WORD_RIGHT},        {Qt::Key_Right, ctrl | shift, ID_EDIT_EXT_WORD_RIGHT},
        {Qt::Key_Up, none, ID_EDIT_LINE_UP},              {Qt::Key_Up, shift, ID_EDIT_EXT_LINE_UP},
        {Qt::Key_Down, none, ID_EDIT_LINE_DOWN},          {Qt::Key_Down, shift, ID_EDIT_EXT_LINE_DOWN},
        {Qt::Key_Up, ctrl, ID_EDIT_SCROLL_UP},            {Qt::Key_Down, ctrl, ID_EDIT_SCROLL_DOWN},
        {Qt::Key_PageUp, none, ID_EDIT_PAGE_UP},          {Qt::Key_PageUp, shift, ID_EDIT_EXT_PAGE_UP},
        {Qt::Key_PageDown, none, ID_EDIT_PAGE_DOWN},      {Qt::Key_PageDown, shift, ID_EDIT_EXT_PAGE_DOWN},
        {Qt::Key_End, none, ID_EDIT_LINE_END},            {Qt::Key_End, shift, ID_EDIT_EXT_LINE_END},
        {Qt::Key_Home, none, ID_EDIT_HOME},               {Qt::Key_Home, shift, ID_EDIT_EXT_HOME},
        {Qt::Key_Home, ctrl, ID_EDIT_TEXT_BEGIN},         {Qt::Key_Home, ctrl | shift, ID_EDIT_EXT_TEXT_BEGIN},
        {Qt::Key_End, ctrl, ID_EDIT_TEXT_END},            {Qt::Key_End, ctrl | shift, ID_EDIT_EXT_TEXT_END},
        {Qt::Key_F2, ctrl, ID_EDIT_TOGGLE_BOOKMARK},      {Qt::Key_F2, none, ID_EDIT_GOTO_NEXT_BOOKMARK},
        {Qt::Key_F2, shift, ID_EDIT_GOTO_PREV_BOOKMARK},  {Qt::Key_F2, ctrl | shift, ID_EDIT_CLEAR_ALL_BOOKMARKS},
        {Qt::Key_C, ctrl, cmd::EDIT_COPY},                  {Qt::Key_Insert, ctrl, cmd::EDIT_COPY},
        {Qt::Key_A, ctrl, cmd::EDIT_SELECT_ALL},            {Qt::Key_F3, none, cmd::EDIT_REPEAT},
        {Qt::Key_F3, shift, ID_EDIT_FIND_PREVIOUS},     {Qt::Key_F, ctrl, cmd::EDIT_FIND},
    };
    // Qt's Key_0 to Key_9 are consecutive codes, so Key_0 + n is digit n. Ctrl+3 sends
    // ID_EDIT_TOGGLE_BOOKMARK0 + 3, and Alt+3 sends ID_EDIT_GO_BOOKMARK0 + 3.
    for (int n = 0; n <= 9; ++n) {
        t.push_back({Qt::Key_0 + n, ctrl, ID_EDIT_TOGGLE_BOOKMARK0 + static_cast<unsigned>(n)});
        t.push_back({Qt::Key_0 + n, alt, ID_EDIT_GO_BOOKMARK0 + static_cast<unsigned>(n)});
    }
    return t;
}

// Shift+Tab is listed twice, as Backtab and as Tab with Shift, so that either form Qt reports
// finds the untab command.
std::vector<KeyEntry> BuildEditTable()
{
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                alt = Qt::AltModifier;
    return {
        {Qt::Key_Delete, none, ID_EDIT_DELETE},      {Qt::Key_Backspace, none, ID_EDIT_DELETE_BACK},
        {Qt::Key_Backspace, shift, ID_EDIT_DELETE_BACK},
        {Qt::Key_Tab, none, ID_EDIT_TAB},            {Qt::Key_Backtab, shift, ID_EDIT_UNTAB},
        {Qt::Key_Tab, shift, ID_EDIT_UNTAB},         {Qt::Key_Insert, none, ID_EDIT_SWITCH_OVRMODE},
        {Qt::Key_X, ctrl, cmd::EDIT_CUT},              {Qt::Key_Delete, shift, cmd::EDIT_CUT},
        {Qt::Key_V, ctrl, cmd::EDIT_PASTE},            {Qt::Key_Insert, shift, cmd::EDIT_PASTE},
        {Qt::Key_Z, ctrl, cmd::EDIT_UNDO},             {Qt::Key_Backspace, alt, cmd::EDIT_UNDO},
        {Qt::Key_Y, ctrl, cmd::EDIT_REDO},             {Qt::Key_H, ctrl, cmd::EDIT_REPLACE},
    };
}

unsigned Lookup(const std::vector<KeyEntry>& table, int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift, Ctrl, Alt and Meta count; other flags, such as the keypad one, are dropped, so
    // keypad arrows match the plain entries. The first matching entry wins.
    modifiers &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    for (const KeyEntry& e : table) {
        if (e.key == key && e.modifiers == modifiers)
            return e.id;
    }
    return 0;
}

} // namespace

unsigned TextViewCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The table is built once, on the first call, and C++ makes that static initialisation
    // thread-safe.
    static const std::vector<KeyEntry> table = BuildTable();
    return Lookup(table, key, modifiers);
}

unsigned TextEditCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    static const std::vector<KeyEntry> table = BuildEditTable();
    return Lookup(table, key, modifiers);
}

} // namespace ide
