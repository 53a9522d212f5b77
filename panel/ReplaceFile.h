// Writes new contents into a file that exists, keeping what makes it that file: its owner,
// group and permissions, and, for a file with several names (hard links), its identity. Each
// write is whole or not at all; a file deleted meanwhile is never made anew.
#pragma once

#include <string>
#include <string_view>

// A file with one name is replaced by a complete new copy (same owner, group, permissions)
// in one rename. A file with several names, or one whose owner this process cannot give a new
// copy, is written in place after a backup copy beside it, and put back from that copy when
// the write fails. False with *error set to the reason when nothing was changed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error);
