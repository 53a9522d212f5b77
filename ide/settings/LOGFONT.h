// The logical description of a font as the settings store keeps it (editor, print and
// terminal fonts): the fields a font key of the registry holds, plus the rest of the record
// so that a font chosen in a font dialog survives a round trip unchanged.
#pragma once

#include <string>

namespace ide {

struct LOGFONT {
    int height = 0;         // negative: character height in pixels; 0: not set
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = 0;         // 400 normal, 700 bold
    int italic = 0;
    int underline = 0;
    int strikeOut = 0;
    int charSet = 0;
    int outPrecision = 0;
    int clipPrecision = 0;
    int quality = 0;
    int pitchAndFamily = 0; // 0x31: fixed pitch, modern family
    std::string faceName;   // at most 31 characters

    bool operator==(const LOGFONT&) const = default;
};

} // namespace ide
