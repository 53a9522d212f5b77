#include "ide/build/BuildLog.h"

namespace ide {

namespace {

// Texts at least this long become pieces of their own; shorter ones join the last piece.
constexpr size_t kOwnPiece = 64 * 1024;

} // namespace

void BuildLog::Append(std::string_view text)
{
    if (text.size() >= kOwnPiece) {
        Take(std::string(text));
        return;
    }
    if (text.empty())
        return;
    if (pieces_.empty())
        pieces_.emplace_back();
    pieces_.back().append(text);
}

void BuildLog::Take(std::string&& text)
{
    if (text.size() < kOwnPiece) {
        Append(text);
        return;
    }
    pieces_.push_back(std::move(text));
    // What follows starts a piece of its own: the long one never grows, so it never moves.
    pieces_.emplace_back();
}

std::string BuildLog::Text() const
{
    size_t size = 0;
    for (const std::string& piece : pieces_)
        size += piece.size();
    std::string text;
    text.reserve(size);
    for (const std::string& piece : pieces_)
        text += piece;
    return text;
}

} // namespace ide
