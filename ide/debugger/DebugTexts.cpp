/*
 * Loads the string resource of an id and puts the argument in place of its first "%1"; any later
 * ones stay.
 */
#include "ide/debugger/DebugTexts.h"

#include "platform/StringTable.h"

namespace ide {

std::string ResourceText(unsigned id, const std::string& argument)
{
    std::string text = platform::loadString(id);
    std::size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, argument);
    return text;
}

} // namespace ide
