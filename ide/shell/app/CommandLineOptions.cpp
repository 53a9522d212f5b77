/*
 * Reads the command line of `ide` as separate arguments. An argument is an option only when it
 * starts with a known name followed directly by '='; every other argument goes into the file name.
 * GetCommandLineOption and HasCommandLineOption test one name, while GetCommandLineFile skips
 * every name in kOptions. The usage and version texts are what --help and --version print.
 */
#include "ide/shell/app/CommandLineOptions.h"

#include "ide/settings/IdeStrings.h"
#include "ide/shell/tools/CAboutDlg.h"
#include "platform/StringHelpers.h"
#include "platform/StringTable.h"

#include <algorithm>

namespace ide {

namespace {

// The options `ide` knows; any other argument is part of the file name.
const char* const kOptions[] = {"/cmd", "/out"};

// Needs at least one character past the name, and that character must be '=': "/out" alone or
// "/outfile=x" is no option. The match is case-sensitive, so "/OUT=x" is not one either.
bool isOption(const std::string& argument, const std::string& name)
{
    return argument.size() > name.size() && argument.compare(0, name.size(), name) == 0 &&
           argument[name.size()] == '=';
}

// Only the names in kOptions count here, so an unknown "/x=y" stays part of the file name.
bool isAnyOption(const std::string& argument)
{
    return std::any_of(std::begin(kOptions), std::end(kOptions), [&](const char* o) { return isOption(argument, o); });
}

} // namespace

std::string GetCommandLineOption(const std::vector<std::string>& arguments, const std::string& name)
{
    // The first matching argument wins, and its value starts after the '=' with blanks trimmed. So
    // "/out= r.txt " gives "r.txt", and "/out=" gives an empty value, the same as no option.
    for (const std::string& a : arguments)
        if (isOption(a, name))
            return std::string(platform::trimmed(a.substr(name.size() + 1), " "));
    return {};
}

bool HasCommandLineOption(const std::vector<std::string>& arguments, const std::string& name)
{
    // True even for "/cmd=" with an empty value, which GetCommandLineOption cannot tell apart from
    // an absent option.
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) { return isOption(a, name); });
}

std::string GetCommandLineFile(const std::vector<std::string>& arguments)
{
    std::string file;
    // Arguments are joined back in their order with single blanks: {"my", "file.c", "/cmd=B"}
    // gives "my file.c".
    for (const std::string& a : arguments) {
        if (isAnyOption(a))
            continue;
        if (!file.empty())
            file += ' ';
        file += a;
    }
    return file;
}

std::string CommandLineUsage()
{
    return "Usage: ide [FILE]\n"
           "       ide PROJECT.prj\n"
           "       ide PROJECT.prj /cmd=BUILD [/out=REPORT]\n"
           "       ide --help | --version\n"
           "\n"
           "Edits, builds, downloads and debugs the projects of the Tessaly kit.\n"
           "\n"
           "  FILE          opens the file in its window, with a default project\n"
           "  PROJECT.prj   opens the project\n"
           "  /cmd=BUILD    builds the project without a window, then ends: exit status 0\n"
           "                when the build succeeded, 1 otherwise\n"
           "  /out=REPORT   appends the build's report to the file REPORT; without it the\n"
           "                report goes to standard output\n"
           "  --help        shows this text\n"
           "  --version     shows the version\n"
           "\n"
           "A file named --help or --version is opened as ./--help or ./--version.\n";
}

std::string CommandLineVersion()
{
    // The string table is filled first, so that the application name can be loaded here.
    RegisterIdeStrings();
    return AboutVersionText(platform::loadString(IDS_APPLICATION_NAME)) + "\n";
}

} // namespace ide
