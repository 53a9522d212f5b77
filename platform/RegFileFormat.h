// The REGEDIT4 text form of one hive: reading it leniently (every bad line is reported and
// skipped, the rest is kept) and writing it back. Pure functions, no files.
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\Software\Quelmar\Tessaly\Settings]
//   "MRUCount"=dword:00000004
//   "loader"="Vantor \"fast\" loader"
//   "Bar State"=hex:01,02,ff
//   @="the key's default value"
//
// Strings escape "\" as "\\" and a double quote as "\""; line breaks inside a text are
// written "\n" and "\r" so that a value can never break the file. Long hex lists may be
// continued on the next line after a trailing "\". Lines starting with ";" are comments.
#pragma once

#include "platform/RegistryTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegFileProblem {
    int line = 0;
    std::string what;
};

// Where a key line or a value stands in the text: lines first to last (0-based; a hex list
// continued over several lines spans them all).
struct RegFilePlace {
    const RegistryTree::Key* key = nullptr;
    bool isValue = false; // else the line opens the key
    std::string valueName;
    size_t first = 0;
    size_t last = 0;
};

struct RegFileContents {
    RegistryTree tree;
    std::vector<RegFileProblem> problems; // empty when the whole text was read
    std::vector<RegFilePlace> places;     // every key line and every value kept, in the text's order
};

// rootName is the hive's name ("HKEY_CURRENT_USER"); keys of other hives are problems.
RegFileContents parseRegFile(std::string_view text, std::string_view rootName);
std::string formatRegFile(const RegistryTree& tree, std::string_view rootName);
// The lines formatRegFile writes, without their line end: a key's opening line
// ("[HKEY_CURRENT_USER\Software\Quelmar]"; the hive's root for no names), and a value's line.
std::string formatRegKeyLine(std::string_view rootName, const std::vector<std::string>& names);
std::string formatRegValue(const RegValue& value);

} // namespace platform
