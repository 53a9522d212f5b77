/*
 * Picks the toolkit for disassembled HEX files from the store's toolkit list in two passes. The
 * first pass takes the first toolkit whose name ToolkitKindOf classes as Asm51. Failing that, the
 * second takes the first whose asmType equals "8051" without regard to case. Empty when neither
 * pass matches.
 */
#include "ide/settings/DisassemblyToolkit.h"

#include "ide/settings/COptions.h"
#include "ide/settings/ToolkitKind.h"
#include "platform/StringHelpers.h"

#include <vector>

namespace ide {

namespace {

constexpr const char* kAsmType8051 = "8051";

} // namespace

std::string DisassemblyToolkitName(const COptions& options)
{
    std::vector<CBuildToolkitOptions> toolkits;
    std::string current;
    options.GetToolkits(toolkits, current);
    for (const CBuildToolkitOptions& t : toolkits)
        if (ToolkitKindOf(t.name) == ToolkitKind::Asm51)
            return t.name;
    for (const CBuildToolkitOptions& t : toolkits)
        if (platform::equalsNoCase(t.asmType, kAsmType8051))
            return t.name;
    return {};
}

} // namespace ide
