// The colour blocks a line parser produces for one line, and the colour indexes they name.
// A block's colour applies from its character to the next block.
#pragma once

namespace ide {

enum : int {
    CLR_BACKGROUND_END = 0, // beyond the text of a line and below the last line
    CLR_BACKGROUND = 1,
    CLR_TEXT = 2,
    CLR_SELECTION_MARGIN = 3,
    CLR_SELECTION_BACKGROUND = 4,
    CLR_SELECTED_TEXT = 5,
    CLR_KEYWORD = 6,
    CLR_COMMENT = 7,
    CLR_NUMBER = 8,
    CLR_UNUSED = 9,
    CLR_STRING = 10,
    CLR_PREPROCESSOR = 11,
};

struct TEXTBLOCK {
    int charPos = 0;
    int colorIndex = CLR_TEXT;
};

} // namespace ide
