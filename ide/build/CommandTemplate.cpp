#include "ide/build/CommandTemplate.h"

#include "ide/settings/PathHelpers.h"
#include "ide/settings/ResultCodes.h"
#include "platform/Process.h"

#include <fstream>

namespace ide {

namespace {

bool existsAsFileOrFolder(const std::string& path)
{
    return IsExistingFile(path) || IsExistingFolder(path);
}

// Whether the position of a command line lies between double quotes, read by the rules the
// line is split with: a quote after an even run of backslashes opens or closes, after an odd
// run it is a character, and "" inside quotes is one quote character.
bool isInsideQuotes(const std::string& line, size_t pos)
{
    bool inside = false;
    size_t backslashes = 0;
    for (size_t i = 0; i < pos; ++i) {
        const char c = line[i];
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"' && backslashes % 2 == 0) {
            if (inside && i + 1 < pos && line[i + 1] == '"')
                ++i;
            else
                inside = !inside;
        }
        backslashes = 0;
    }
    return inside;
}

// A file name as text between quotes: the quoting of one argument without its own quotes.
// That quoting doubles trailing backslashes for its closing quote; they stay single unless
// a quote follows in the template.
std::string escapedForQuotes(const std::string& name, bool quoteFollows)
{
    const std::string quoted = platform::quoteCommandArgument(name);
    std::string inner = quoted.substr(1, quoted.size() - 2);
    if (!quoteFollows) {
        const size_t trailing = name.size() - (name.find_last_not_of('\\') + 1);
        inner.resize(inner.size() - trailing);
    }
    return inner;
}

bool needsQuotes(const std::string& name)
{
    return name.find_first_of(" \t\"") != std::string::npos;
}

} // namespace

void ReplaceFilePlaceholder(std::string& text, const std::string& placeholder, const std::vector<std::string>& files,
                            bool alwaysQuote)
{
    if (placeholder.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(placeholder, pos)) != std::string::npos) {
        const bool inside = isInsideQuotes(text, pos);
        const size_t after = pos + placeholder.size();
        const bool quoteFollows = after < text.size() && text[after] == '"';
        std::string value;
        for (size_t i = 0; i < files.size(); ++i) {
            const bool last = i + 1 == files.size();
            if (inside) {
                // Between the template's own quotes: one argument per file all the same.
                value += escapedForQuotes(files[i], last ? quoteFollows : true);
                if (!last)
                    value += "\" \"";
            } else if (alwaysQuote || needsQuotes(files[i])) {
                value += (i ? " " : "") + platform::quoteCommandArgument(files[i]);
            } else {
                value += (i ? " " : "") + files[i];
            }
        }
        text.replace(pos, placeholder.size(), value);
        pos += value.size();
    }
}

void ReplaceFilePlaceholder(std::string& text, const std::string& placeholder, const std::string& file)
{
    ReplaceFilePlaceholder(text, placeholder, file.empty() ? std::vector<std::string>{} : std::vector{file}, false);
}

void ReplacePlaceholder(std::string& text, const std::string& placeholder, const std::string& value)
{
    if (placeholder.empty())
        return;
    size_t pos = 0;
    while ((pos = text.find(placeholder, pos)) != std::string::npos) {
        text.replace(pos, placeholder.size(), value);
        pos += value.size();
    }
}

std::string StripFolderPrefix(const std::string& file, const std::string& folder)
{
    if (folder.empty() || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
        return file;
    if (folder.back() == '/')
        return file.substr(folder.size());
    if (file[folder.size()] == '/' && file.size() > folder.size() + 1)
        return file.substr(folder.size() + 1);
    return file;
}

std::string TextBeforeLastDot(const std::string& text)
{
    size_t dot = text.rfind('.');
    return dot == std::string::npos ? std::string() : text.substr(0, dot);
}

int ExpandCommandTemplate(const CommandTemplateValues& values, const std::string& fileListPlaceholder,
                          const std::string& outputPlaceholder, std::vector<std::string> inputs,
                          std::string& outputFile, std::string& commandTemplate, const std::string& folder)
{
    for (std::string& input : inputs)
        input = StripFolderPrefix(input, folder);
    outputFile = StripFolderPrefix(outputFile, folder);

    std::string command = (values.toolkit16bit ? "dosspawn " : "") + commandTemplate;

    if (values.shortPaths) {
        for (const std::string& input : inputs)
            if (!existsAsFileOrFolder(input))
                return kBuildPathFailure;
        if (!outputFile.empty()) {
            if (!IsExistingFileInFolder(values.projectFolder, outputFile))
                std::ofstream(PathFromFolder(values.projectFolder, outputFile), std::ios::app);
            if (!existsAsFileOrFolder(outputFile) && !IsExistingFileInFolder(values.projectFolder, outputFile))
                return kBuildPathFailure;
        }
    }

    // Without short paths every input is quoted, as the templates expect; a short path (the
    // path itself here) only when it must be to stay one argument. A placeholder that the
    // template already quotes is never quoted again.
    ReplaceFilePlaceholder(command, fileListPlaceholder, inputs, !values.shortPaths);
    ReplaceFilePlaceholder(command, outputPlaceholder, outputFile);
    ReplacePlaceholder(command, "{TOOLKITDIR}", values.toolkitDir);
    ReplacePlaceholder(command, "{ROOTDIR}", values.rootDir);
    ReplaceFilePlaceholder(command, "{TMPFILE}", values.tempFile);
    ReplaceFilePlaceholder(command, "{OUTFILEBASE}", TextBeforeLastDot(outputFile));
    ReplacePlaceholder(command, "{CMD}", "cmd");
    commandTemplate = command;
    return 0;
}

} // namespace ide
