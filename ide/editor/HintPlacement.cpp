/*
 * Stateless arithmetic that turns caret-line geometry and popup sizes into client-area positions
 * for the hint and the follow-up list.
 */
#include "ide/editor/HintPlacement.h"

#include <algorithm>

namespace ide {

int FitInsideParent(int x, int width, int parentWidth)
{
    // Example: x 300, width 200, parent 480: 524 > 480, so the left edge becomes 480 - 200 - 24 =
    // 256.
    return x + width + kHintRightGap > parentWidth ? parentWidth - width - kHintRightGap : x;
}

int HintTop(int lineTop, int lineHeight)
{
    return lineTop == 0 ? lineTop + lineHeight + 2 : lineTop - lineHeight - 2;
}

int ListTop(int lineTop, int lineHeight, int clientHeight)
{
    return clientHeight < lineTop + kPopupListHeight ? lineTop - kPopupListHeight - 2 : lineTop + lineHeight + 2;
}

int PopupListWidth(int widestText)
{
    return std::max(kPopupListMinWidth, widestText + 20);
}

} // namespace ide
