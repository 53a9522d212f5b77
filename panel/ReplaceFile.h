// Brevik's saves of a script that exists, as every save of the kit writes a file
// (platform/AtomicFile.h): the script stays the same file (owner, group, permissions, each of
// its names), a script deleted meanwhile is never made anew, and a save cut off at any moment
// leaves the old script whole, the new one whole, or a whole copy of the new text that the
// next open offers. Here too: Brevik's words for such a copy and for what stands in its way.
#pragma once

#include "platform/SaveCopy.h"

#include <string>
#include <string_view>

namespace brevik {

// Writes bytes as the whole new contents of the script at path. False with *error set to
// the reason when nothing was changed; *cannotOpen (when given) then tells whether the file
// itself could not be opened for writing, or a write (or what a write needs) failed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error,
                         bool* cannotOpen = nullptr);

// What Brevik says of something at the name of a save's copy that no save made.
std::string NotACopyText(const platform::ForeignSaveCopy& foreign);

// The copy of the new text that a cut-off save of the script left, or "" when there is none
// to offer (see platform::findInterruptedSave). Something at a copy's name that no save made
// is never offered: *notOurs (when given) gets a text that names it.
std::string FindInterruptedSave(const std::string& path, std::string* notOurs = nullptr);

// Finishes that save: the copy's text goes into the script as a save writes it, and the copy
// goes. False with *error set when the script keeps what it had (the copy stays).
bool FinishInterruptedSave(const std::string& path, std::string* error);

} // namespace brevik
