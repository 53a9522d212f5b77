// The environment entries of a project ("NAME=value" texts that the build sets for the
// toolkit's programs) as the Toolkit Environment dialog edits them.
#pragma once

#include <string>
#include <vector>

namespace ide {

// NAME and value of an entry: the texts before and after its first "=", when that "=" is
// not its first character; otherwise both are empty.
void SplitEnvironmentEntry(const std::string& entry, std::string& name, std::string& value);

// A name an entry can carry: not empty and without "=" (the first "=" ends the name).
bool IsEnvironmentName(const std::string& name);

// Replaces the entry whose NAME equals name exactly (names compare with regard to case) by
// "name=value", or appends it; the index of the entry set.
std::size_t SetEnvironmentEntry(std::vector<std::string>& entries, const std::string& name, const std::string& value);

} // namespace ide
