// What a view needs to know of a text change to keep its caret, selection and other points
// on the same text: each kind of change moves a point the way the change moved the text.
#pragma once

#include "ide/editor/TextPoint.h"

namespace ide {

class CUpdateContext {
public:
    virtual ~CUpdateContext() = default;
    // Moves pt to where the text that stood at pt before the change stands now.
    virtual void AdjustPoint(TextPoint& pt) const = 0;
};

} // namespace ide
