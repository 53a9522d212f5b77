// The build log of a batch build: the texts of its steps and the whole output of its tools,
// kept in pieces so that a tool's output of hundreds of megabytes is copied into it at most
// once (and not at all when it is handed over), never moved again as the log grows, and is
// written to the report as it stands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ide {

class BuildLog {
public:
    // Copies the text onto the end of the log.
    void Append(std::string_view text);
    // The same, taking the text over: a long one becomes a piece of its own without a copy.
    void Take(std::string&& text);
    void Clear() { pieces_.clear(); }

    // The log as one text.
    std::string Text() const;
    // The log as it is kept: its pieces, in order.
    const std::vector<std::string>& Pieces() const { return pieces_; }

private:
    std::vector<std::string> pieces_;
};

} // namespace ide
