// The view's accelerator table: which key with which modifiers gives which command.
#pragma once

#include <Qt>

// The command of a key press, or 0 when the table has none.
unsigned TextViewCommandForKey(int key, Qt::KeyboardModifiers modifiers);
