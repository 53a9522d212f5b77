// The extension and toolkit rules of the source view's colouring and hints.
#include "ide/editor/SourceFileKind.h"

#include "ide/editor/SourceLineParsers.h"
#include "ide/settings/ToolkitKind.h"
#include "platform/StringHelpers.h"

namespace ide {

// The extensions are checked in this order, without regard to case. When the project's assembler
// extension is "c", the C check wins and the file colours as C. An empty assembler extension is
// skipped, so only "asm" then means assembler. Any other extension gives SOURCE_KIND_NONE.
SourceFileKind SourceFileKindOf(std::string_view extension, std::string_view asmExtension)
{
    if (platform::equalsNoCase(extension, "cpp") || platform::equalsNoCase(extension, "h"))
        return SOURCE_KIND_CPP;
    if (platform::equalsNoCase(extension, "c"))
        return SOURCE_KIND_C;
    if (platform::equalsNoCase(extension, "bas"))
        return SOURCE_KIND_BASIC;
    if (platform::equalsNoCase(extension, "asm") || (!asmExtension.empty() && platform::equalsNoCase(extension, asmExtension)))
        return SOURCE_KIND_ASM;
    if (platform::equalsNoCase(extension, "sh"))
        return SOURCE_KIND_SHELL;
    if (platform::equalsNoCase(extension, "pde"))
        return SOURCE_KIND_PDE;
    return SOURCE_KIND_NONE;
}

// The project name is only tested for emptiness; a named project gets hints only for the two
// toolkit kinds listed, and every other kind gets COMPLETION_NONE.
CompletionDialect CompletionDialectOf(std::string_view projectName, std::string_view toolkitName)
{
    if (projectName.empty())
        return COMPLETION_NONE;
    switch (ToolkitKindOf(toolkitName)) {
    case ToolkitKind::Bascom8051:
        return COMPLETION_BASIC;
    case ToolkitKind::DalvinC8051:
        return COMPLETION_C;
    default:
        return COMPLETION_NONE;
    }
}

// Only the assembler parser receives the keyword table; the other kinds look words up in their
// built-in lists. The returned state is what the next line starts from.
uint32_t ParseSourceLine(SourceFileKind kind, uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks,
                         const KeywordTable* table)
{
    switch (kind) {
    case SOURCE_KIND_C:
        return ParseLineC(state, line, blocks);
    case SOURCE_KIND_CPP:
        return ParseLineCpp(state, line, blocks);
    case SOURCE_KIND_ASM:
        return ParseLineAsm(state, line, blocks, table);
    case SOURCE_KIND_BASIC:
        return ParseLineBasic(state, line, blocks);
    case SOURCE_KIND_SHELL:
        return ParseLineShell(state, line, blocks);
    case SOURCE_KIND_PDE:
        return ParseLinePde(state, line, blocks);
    case SOURCE_KIND_NONE:
        break;
    }
    return 0;
}

} // namespace ide
