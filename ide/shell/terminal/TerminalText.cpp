/*
 * The serial terminal's byte rules, with no windows involved. CReceiveFilter::Filter drops NUL
 * bytes, counts BEL bytes and strips ESC and the cursor and erase sequences. An ESC or ESC "[" cut
 * off at the end of a piece stays in held_ until the next piece or Flush. ApplyTerminalLineRules
 * then applies backspaces, drops LF and follows each CR with LF. The remaining functions turn keys
 * and typed code points into the bytes that are sent, as Latin-1 or UTF-8.
 */
#include "ide/shell/terminal/TerminalText.h"

#include "platform/StringHelpers.h"

namespace ide {

namespace {

constexpr char kEsc = 0x1b;
constexpr char kBel = 0x07;
constexpr char kBackspace = 0x08;

bool isErasedSequenceEnd(char c)
{
    return c == 'A' || c == 'B' || c == 'C' || c == 'D' || c == 'J';
}

bool isUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

int CReceiveFilter::Filter(std::string_view bytes, std::string& out)
{
    // The held bytes go in front of the new piece, so a split sequence is seen whole.
    std::string joined;
    if (!held_.empty()) {
        joined = held_;
        joined.append(bytes);
        held_.clear();
        bytes = joined;
    }
    int bells = 0;
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c == 0)
            continue;
        if (c == kBel) {
            ++bells;
            continue;
        }
        if (c != kEsc) {
            out += c;
            continue;
        }
        // A piece ending in ESC or ESC "[" cannot be judged yet; e.g. the piece a, b, ESC, "["
        // outputs "ab" and holds the last two bytes for the next call.
        if (i + 1 == n || (i + 2 == n && bytes[i + 1] == '[')) {
            held_.assign(bytes.substr(i));
            break;
        }
        if (bytes[i + 1] != '[') {
            out += c; // a lone ESC
            continue;
        }
        // ESC "[" followed by A to D or J drops all three bytes; with any other third byte only
        // the ESC goes, so ESC "[" "K" comes out as "[K".
        if (isErasedSequenceEnd(bytes[i + 2]))
            i += 2; // the cursor and erase sequences go whole
        // Of any other ESC "[" sequence only the ESC goes.
    }
    return bells;
}

void CReceiveFilter::Flush(std::string& out)
{
    // A held lone ESC is emitted, and a held ESC "[" emits only "[", matching what the loop does
    // with an unlisted third byte.
    if (held_.size() == 1)
        out += kEsc;
    else if (held_.size() == 2)
        out += '[';
    held_.clear();
}

TerminalLines ApplyTerminalLineRules(std::string_view batch, TerminalEncoding encoding)
{
    TerminalLines result;
    // Backspaces first, on the text as received.
    std::string kept;
    kept.reserve(batch.size());
    for (char c : batch) {
        if (c != kBackspace) {
            kept += c;
            continue;
        }
        // A backspace with nothing before it in the batch must erase text the window already
        // shows, so it is counted instead.
        if (kept.empty()) {
            ++result.eraseAtEnd;
            continue;
        }
        // Steps back over continuation bytes so the lead byte goes with them; the size check
        // leaves at least one byte for the final pop.
        if (encoding == TerminalEncoding::Utf8)
            while (kept.size() > 1 && isUtf8Continuation(kept.back()))
                kept.pop_back();
        kept.pop_back();
    }
    // Then the line ends: a CR ends a line, a lone LF does nothing.
    std::string& text = result.text;
    text.reserve(kept.size() + kept.size() / 16);
    for (char c : kept) {
        // Example: "a\r\nb" stays "a\r\nb", and a lone "\n" vanishes, so only CR breaks lines.
        if (c == '\n')
            continue;
        text += c;
        if (c == '\r')
            text += '\n';
    }
    return result;
}

std::string TerminalKeyBytes(TerminalKey key)
{
    switch (key) {
    case TerminalKey::End: return "\x1b[K";
    case TerminalKey::Home: return "\x1b[H";
    case TerminalKey::Left: return "\x1b[D";
    case TerminalKey::Up: return "\x1b[A";
    case TerminalKey::Right: return "\x1b[C";
    case TerminalKey::Down: return "\x1b[B";
    case TerminalKey::F1: return "\x1bOP";
    case TerminalKey::F2: return "\x1bOQ";
    case TerminalKey::F3: return "\x1bOR";
    case TerminalKey::F4: return "\x1bOS";
    case TerminalKey::Escape: return "\x1b";
    }
    // Reached only for values outside the listed keys; no bytes are sent.
    return {};
}

int ControlCode(char32_t letter)
{
    // Example: 'C' and 'c' both give 3.
    if (letter >= U'A' && letter <= U'Z')
        return static_cast<int>(letter - U'A') + 1;
    if (letter >= U'a' && letter <= U'z')
        return static_cast<int>(letter - U'a') + 1;
    return 0;
}

std::string EncodeTerminalChar(char32_t c, TerminalEncoding encoding)
{
    std::string out;
    // Below 0x80 is one byte in either encoding, and 0x80-0xFF is one byte only for Latin-1;
    // everything else is UTF-8, e.g. U+00E9 under Utf8 becomes two bytes.
    if (c < 0x80 || (c < 0x100 && encoding == TerminalEncoding::Latin1))
        out += static_cast<char>(c);
    else
        platform::appendUtf8(c, out);
    return out;
}

std::string EncodeTerminalText(std::u32string_view text, TerminalEncoding encoding)
{
    std::string out;
    // One byte is reserved per code point; longer UTF-8 output just grows the string.
    out.reserve(text.size());
    for (char32_t c : text)
        out += EncodeTerminalChar(c, encoding);
    return out;
}

} // namespace ide
