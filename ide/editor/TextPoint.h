// A position in a text: character index (bytes of the line, a tab is one) and line index,
// both 0-based.
#pragma once

namespace ide {

struct TextPoint {
    int x = 0; // character index
    int y = 0; // line index

    friend bool operator==(const TextPoint&, const TextPoint&) = default;
};

} // namespace ide
