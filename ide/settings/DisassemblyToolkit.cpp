#include "ide/settings/DisassemblyToolkit.h"

#include "ide/settings/COptions.h"
#include "platform/StringHelpers.h"

#include <vector>

namespace ide {

namespace {

constexpr const char* kAsm51Toolkit = "ASM51 Assembler for 8051-8052";
constexpr const char* kAsmType8051 = "8051";

} // namespace

std::string DisassemblyToolkitName(const COptions& options)
{
    std::vector<CBuildToolkitOptions> toolkits;
    std::string current;
    options.GetToolkits(toolkits, current);
    for (const CBuildToolkitOptions& t : toolkits)
        if (platform::equalsNoCase(t.name, kAsm51Toolkit))
            return t.name;
    for (const CBuildToolkitOptions& t : toolkits)
        if (platform::equalsNoCase(t.asmType, kAsmType8051))
            return t.name;
    return {};
}

} // namespace ide
