// The views' accelerator tables: which key with which modifiers gives which command, for
// the text view and for the editing keys the editing view adds.
#pragma once

#include <Qt>

namespace ide {

// The command of a key press, or 0 when the table has none.
unsigned TextViewCommandForKey(int key, Qt::KeyboardModifiers modifiers);
// The editing view's own command of a key press, or 0.
unsigned TextEditCommandForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace ide
