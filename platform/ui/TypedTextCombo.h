// An editable combo box whose list offers earlier texts (a history, the known names) while the
// text the user types stays exactly as typed: Qt's editable boxes otherwise complete a typed
// prefix inline from the list, and on Enter may swap the text for a list entry of other case.
#pragma once

class QComboBox;

namespace platform {

// Makes the box editable with no completer and no insertion on Enter; its line edit keeps
// values of any length whole.
void makeTypedTextCombo(QComboBox* box);

} // namespace platform
