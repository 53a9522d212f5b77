/*
 * Maps a type name, compared without regard to case, to its index in VarTypeNames, or VAR_UNKNOWN
 * when none matches.
 */
#include "panel/VarTypes.h"

#include "panel/PanelHelpers.h"
#include "platform/StringHelpers.h"

namespace brevik {

int GetVarType(std::string_view text)
{
    if (text.empty())
        return VAR_UNKNOWN;
    // The search starts at index 1, so the name at index 0 is never matched.
    for (size_t i = 1; i < VarTypeNames.size(); ++i) {
        if (platform::equalsNoCase(text, VarTypeNames[i]))
            return static_cast<int>(i);
    }
    return VAR_UNKNOWN;
}

} // namespace brevik
