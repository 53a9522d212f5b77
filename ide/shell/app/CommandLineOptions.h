// The command line of `ide` is its arguments, not one joined text: an argument that begins
// with an option name and "=" ("/cmd=BUILD", "/out=/tmp/report 1.txt") is that option, the
// rest of the argument its value (so a value may hold blanks or begin with "/"); the other
// arguments, joined with blanks, name the file to open.
#pragma once

#include <string>
#include <vector>

namespace ide {

// The value of the first argument that is the option `name` ("/out"), blanks trimmed at
// both ends; empty when there is none.
std::string GetCommandLineOption(const std::vector<std::string>& arguments, const std::string& name);
bool HasCommandLineOption(const std::vector<std::string>& arguments, const std::string& name);
// The arguments that are no option, joined with one blank each.
std::string GetCommandLineFile(const std::vector<std::string>& arguments);

// What "ide --help" prints: the forms of the command line.
std::string CommandLineUsage();
// What "ide --version" prints: the version line of the About box.
std::string CommandLineVersion();

} // namespace ide
