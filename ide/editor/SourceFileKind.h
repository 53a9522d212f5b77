// Which colouring a source view uses, chosen from its file's extension, and which code-hint
// dialect its project's toolkit has; and the one entry that colours a line of either kind.
#pragma once

#include "ide/editor/TextBlock.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ide {

class KeywordTable;

enum SourceFileKind : int {
    SOURCE_KIND_NONE = 0, // drawn in the normal text colour
    SOURCE_KIND_C = 1,
    SOURCE_KIND_CPP = 2, // C++ and headers
    SOURCE_KIND_ASM = 3,
    SOURCE_KIND_BASIC = 4,
    SOURCE_KIND_SHELL = 5,
    SOURCE_KIND_PDE = 6, // sketches
};

enum CompletionDialect : int {
    COMPLETION_NONE = 0,
    COMPLETION_C = 1,
    COMPLETION_BASIC = 2,
};

// extension: the file's extension without its dot; asmExtension: the current project's
// assembler extension (empty when there is none).
SourceFileKind SourceFileKindOf(std::string_view extension, std::string_view asmExtension);

// An unnamed project has no hints; otherwise the toolkit decides.
CompletionDialect CompletionDialectOf(std::string_view projectName, std::string_view toolkitName);

// The parser of the kind; SOURCE_KIND_NONE gives no blocks and the state 0. The keyword
// table is used by the assembler colouring only.
uint32_t ParseSourceLine(SourceFileKind kind, uint32_t state, std::string_view line, std::vector<TEXTBLOCK>* blocks,
                         const KeywordTable* table);

} // namespace ide
