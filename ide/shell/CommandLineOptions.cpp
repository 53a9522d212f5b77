/*
 * Reads the command line as a list of arguments. An option is a "name=value" argument matched by
 * its exact prefix. Every argument that is not one of the known options is joined, with blanks,
 * into one file name, so a path that was split at its blanks is put back together.
 */
#include "ide/shell/CommandLineOptions.h"

#include "platform/StringHelpers.h"

#include <algorithm>

namespace ide {

namespace {

// The options `ide` knows; any other argument is part of the file name.
const char* const kOptions[] = {"/cmd", "/out"};

bool isOption(const std::string& argument, const std::string& name)
{
    // "/out=x" matches the name "/out": it is longer than the name, starts with it and has "="
    // right after it. "/outx=1" and a bare "/out" do not match.
    return argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
           argument[name.size()] == '=';
}

bool isAnyOption(const std::string& argument)
{
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return isOption(argument, o); });
}

} // namespace

std::string GetCommandLineOption(const std::vector<std::string>& arguments, const std::string& name)
{
    // The first matching argument wins, and its value loses any blanks around it.
    for (const std::string& a : arguments)
        if (isOption(a, name))
            return std::string(platform::trimmed(a.substr(name.size() + 1), " "));
    return {};
}

bool HasCommandLineOption(const std::vector<std::string>& arguments, const std::string& name)
{
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) { return isOption(a, name); });
}

std::string GetCommandLineFile(const std::vector<std::string>& arguments)
{
    std::string file;
    for (const std::string& a : arguments) {
        if (isAnyOption(a))
            continue;
        if (!file.empty())
            file += ' ';
        file += a;
    }
    return file;
}

} // namespace ide
