/*
 * Answers by comparing an extension, given without a dot, against a short fixed list, ignoring
 * case. "c" is in all three lists, and "pde" is only in the compiled list.
 */
#include "ide/build/SourceKinds.h"

#include "platform/StringHelpers.h"

namespace ide {

bool IsCompiledExtension(const std::string& extension)
{
    return platform::equalsNoCaseOneOf(extension, {"c", "bas", "pde"});
}

bool IsBuiltAloneExtension(const std::string& extension)
{
    return platform::equalsNoCaseOneOf(extension, {"c", "asm", "bas"});
}

bool NamesItsProgramExtension(const std::string& extension)
{
    return platform::equalsNoCaseOneOf(extension, {"c", "asm"});
}

} // namespace ide
