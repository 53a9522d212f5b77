// The serial terminal's rules on bytes, free of windows: the receive filter (VT100 sequences
// the window cannot show, NUL and BEL), the line rules of shown text (backspace, CR, LF),
// the bytes that keys send, and how typed characters become bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ide {

// How characters above 127 travel: Latin-1 sends 128-255 as one byte; UTF-8 sends them as
// UTF-8. Characters beyond Latin-1 are always sent as UTF-8 (one byte would be a different
// character).
enum class TerminalEncoding : int { Latin1 = 0, Utf8 = 1 };

// Filters received bytes piece by piece. A sequence split between two pieces is filtered as
// a whole: an ESC or ESC "[" at the end of a piece waits for the next piece.
class CReceiveFilter {
public:
    // Appends the kept bytes to out; returns how many BEL bytes were met (each a beep).
    int Filter(std::string_view bytes, std::string& out);
    // Ends a sequence that no further byte completed: a lone ESC is kept, of ESC "[" the
    // "[" (as when another byte had followed).
    void Flush(std::string& out);
    bool HasHeldBytes() const { return !held_.empty(); }

private:
    std::string held_; // "\x1b" or "\x1b["
};

// Received text as the window shows it and the log keeps it.
struct TerminalLines {
    // Characters to remove from the end of the window's text first (backspaces at the start).
    std::size_t eraseAtEnd = 0;
    // The text to add: backspaces applied, LF removed, CR followed by LF.
    std::string text;
};

// Applies the backspace and line rules to a batch of received text. With UTF-8 a backspace
// removes one whole character.
TerminalLines ApplyTerminalLineRules(std::string_view batch, TerminalEncoding encoding);

// Keys of the VT100 key map.
enum class TerminalKey { End, Home, Left, Up, Right, Down, F1, F2, F3, F4, Escape };

// The bytes a mapped key sends.
std::string TerminalKeyBytes(TerminalKey key);
// The control code of a letter typed with Ctrl (A-Z and a-z give 1-26), 0 for other keys.
int ControlCode(char32_t letter);
// The bytes of one typed or pasted character.
std::string EncodeTerminalChar(char32_t c, TerminalEncoding encoding);
// The bytes of a text (UTF-32 code points).
std::string EncodeTerminalText(std::u32string_view text, TerminalEncoding encoding);

} // namespace ide
