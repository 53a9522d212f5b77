// The code hints of the source view: the one-line hint shown for a word just typed (the
// syntax of a BASIC statement, the prototype of a C library function), the words that may
// follow some BASIC words, and the keys that close the hint and the follow-up list. The
// tables are fixed in the program; nothing here knows a window.
#pragma once

#include "ide/editor/SourceFileKind.h"

#include <string>
#include <vector>

namespace ide {

// The virtual-key codes the hint rules look at.
enum HintKey : int {
    VK_BACK = 0x08,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21, // Page Up
    VK_NEXT = 0x22,  // Page Down
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
};

// The hint of a BASIC word, compared after lower-casing it (the caller's word is lower-cased
// in place); hint is left as it was when the word has none. True when found.
bool GetBasicHint(std::string& word, std::string& hint);
// The hint of a C word, compared exactly as typed; hint is left as it was when there is none.
bool GetCHint(const std::string& word, std::string& hint);
// The words that may follow a BASIC word (lower-cased in place), in the table's order; the
// array is emptied first and stays empty for a word without a row. A word that ends in "("
// ("abs(") has a row of its own.
void GetBasicFollowUps(std::string& word, std::vector<std::string>& entries);

// Whether a key closes the BASIC hint, the BASIC follow-up list, or the C hint.
bool IsBasicHintCloseKey(int key);
bool IsBasicListCloseKey(int key);
bool IsCHintCloseKey(int key);

// The same by dialect, as the source view asks: no hints and no list without a dialect, no
// follow-up list for C (the array is then left untouched).
bool GetDialectHint(CompletionDialect dialect, std::string& word, std::string& hint);
void GetDialectFollowUps(CompletionDialect dialect, std::string& word, std::vector<std::string>& entries);
bool IsHintCloseKey(CompletionDialect dialect, int key);
bool IsListCloseKey(CompletionDialect dialect, int key);

} // namespace ide
