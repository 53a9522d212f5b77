// A settings value is edited whole: Qt's line edits cut a text at 32,767 characters unless
// told otherwise, and the page would write the cut value back without a word.
#pragma once

#include <QLineEdit>

#include <limits>

inline void TakeValuesOfAnyLength(QLineEdit* edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}
