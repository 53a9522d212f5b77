/*
 * Adds the undo and redo menu texts to the shared string table.
 */
#include "ide/editor/ui/TextEditStrings.h"

#include "platform/StringTable.h"

#include <mutex>

namespace ide {

void RegisterTextEditStrings()
{
    static std::once_flag once;
    // The call to call_once makes repeated or concurrent registration add the entries only once.
    std::call_once(once, [] {
        auto& table = platform::StringTable::instance();
        // The ampersand marks the mnemonic, and the tab separates the shortcut text.
        table.add(IDS_MENU_UNDO_FORMAT, "&Undo %s\tCtrl+Z");
        table.add(IDS_MENU_REDO_FORMAT, "&Redo %s\tCtrl+Y");
        table.add(IDS_MENU_UNDO_DEFAULT, "&Undo\tCtrl+Z");
        table.add(IDS_MENU_REDO_DEFAULT, "&Redo\tCtrl+Y");
    });
}

} // namespace ide
