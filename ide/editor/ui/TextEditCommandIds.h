// Command ids of the editing view: the editing keys, the clipboard's Cut and Paste, Undo,
// Redo, Replace and the status indicators of overwrite mode and of a read-only text.
#pragma once

enum : unsigned {
    ID_EDIT_DELETE = 37000,
    ID_EDIT_DELETE_BACK = 37001,
    ID_EDIT_TAB = 37003,
    ID_EDIT_UNTAB = 37004,
    ID_EDIT_SWITCH_OVRMODE = 37005,
    ID_EDIT_INDICATOR_READ = 37901,
    ID_INDICATOR_OVR = 59140,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_REPLACE = 57641,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
};
