// Small free functions that the panel's map, script reader and writer, view and dialog share:
// the program's folder, file tests and copies, text splitting and trimming, the IP address
// check, the install folder from the machine registry and the text of a grid value.
#pragma once

#include "panel/PropertyValue.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace brevik {

// Folder of the running program, without a trailing "/"; empty when it cannot be told.
std::string GetProgramDir();

// True when the path names something that exists and is not a folder. "*" and "?" in the
// last part of the path match any name in that folder, as a file search does.
bool FileExists(const std::string& path);

// Copies the bytes of source to destination; 1 when the copy was made, 0 when not (with
// *error, when given, saying why). The destination is either the old file or the whole copy,
// never a part of it, and only a regular file. Two paths to one file count as a copy already made.
int CopyFileContents(const std::string& destination, const std::string& source, std::string* error = nullptr);

// Appends to pieces every non-empty piece of text between characters of delimiters.
void SplitString(std::string_view text, std::vector<std::string>& pieces, std::string_view delimiters);

// True for four dot-separated numbers of one to three digits, each 0-255, with white space
// allowed around the whole. On success *trimmed (when given) receives the address without it.
bool IsValidIPAddress(std::string_view text, std::string* trimmed = nullptr);

// The value "InstallPath" of a key of the machine hive, up to a NUL and without white space
// at its end, or fallback when the key or the value is not there.
std::string GetInstallPath(const std::string& key, const std::string& fallback);

// The grid value as text: integers in decimal, flags as "True" or "False", texts as they are.
std::string VariantToString(const PropertyValue& value);

// --- text helpers shared by the panel's formats ---

bool IsWhiteSpace(char c);
// The leading decimal integer of a text (white space and a sign before it allowed), 0 when
// there is none; values beyond the range of int stop at its ends.
int LeadingInteger(std::string_view text);

// The pattern with each "%s" replaced by the next of the texts, in order.
std::string FillText(std::string_view pattern, std::initializer_list<std::string_view> texts);

// Reads a whole file. False with *error set to the system's text when it cannot be read, or
// when it is not a regular file (a pipe or a device would never end or never answer).
bool ReadFileBytes(const std::string& path, std::string& bytes, std::string* error);
// Opens a regular file (flags as for open, without O_CREAT); any other kind of file is refused
// without waiting for it. The descriptor, or -1 with *error set.
int OpenRegularFile(const std::string& path, int flags, std::string* error);
// Reads what an open file holds, from its start.
bool ReadDescriptor(int fd, std::string& bytes, std::string* error);

} // namespace brevik
