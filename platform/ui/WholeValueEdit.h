// A value typed or pasted into a line edit is kept whole: Qt's line edits cut a text at 32,767
// characters unless told otherwise, and a dialog would store the cut value without a word.
#pragma once

#include <QLineEdit>

#include <limits>

namespace platform {

inline void takeValuesOfAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

} // namespace platform
