/*
 * Splits a simulator library's comma-separated name lists into separate names.
 */
#include "ide/debugger/SimNameList.h"

namespace ide {

void AppendSimNames(std::string_view text, std::vector<std::string>& names)
{
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto piece = text.substr(0, comma);
        // Empty pieces are skipped: "a,,b," gives "a" and "b".
        if (!piece.empty())
            names.emplace_back(piece);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
}

} // namespace ide
