// The two command lines a Linux program answers at once, on standard output and without a
// window: "--help" (how to start it) and "--version", each standing alone. Any other command
// line is the program's own, so a file named "--x" is still opened as the file "./--x".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// When the arguments (those after the program's name) are "--help" or "--version" alone,
// writes the usage text or the version line to standard output and gives the program's exit
// status: 0 when all of it was written, 1 (with a line on standard error) when it could not
// be. Nothing, and nothing written, for any other command line.
std::optional<int> answerInformationOption(const std::vector<std::string>& arguments, const std::string& usage,
                                           const std::string& version);

} // namespace platform
