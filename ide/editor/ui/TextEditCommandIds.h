// Command ids of the editing view's own: the editing keys and the status indicator of a
// read-only text (Cut, Paste, Undo, Redo, Replace and the overwrite indicator are standard
// commands, in platform/ui/CommandIds.h).
#pragma once

namespace ide {

enum : unsigned {
    ID_EDIT_DELETE = 37000,
    ID_EDIT_DELETE_BACK = 37001,
    ID_EDIT_TAB = 37003,
    ID_EDIT_UNTAB = 37004,
    ID_EDIT_SWITCH_OVRMODE = 37005,
    ID_EDIT_INDICATOR_READ = 37901,
};

} // namespace ide
