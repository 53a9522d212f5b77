/*
 * Maps a toolkit name to its ToolkitKind by a case-blind match against a fixed list; any other
 * name gives Other.
 */
#include "ide/settings/ToolkitKind.h"

#include "platform/StringHelpers.h"

#include <utility>

namespace ide {

ToolkitKind ToolkitKindOf(std::string_view toolkitName)
{
    static constexpr std::pair<const char*, ToolkitKind> kNames[] = {
        {"BASCOM 8051", ToolkitKind::Bascom8051},
        {"Dalvin C 8051-8052", ToolkitKind::DalvinC8051},
        {"arduino", ToolkitKind::Arduino},
        {kAsm51ToolkitName, ToolkitKind::Asm51},
    };
    // The first case-blind match wins, and the four names differ even without regard to case.
    for (const auto& [name, kind] : kNames)
        if (platform::equalsNoCase(toolkitName, name))
            return kind;
    return ToolkitKind::Other;
}

} // namespace ide
