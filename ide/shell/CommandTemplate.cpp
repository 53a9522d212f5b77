/*
 * Expands a tool's command template. It strips the folder from the input and output paths and
 * builds the file list and the output argument, quoting them differently when short paths are
 * asked for. Then it replaces each placeholder in turn. It returns 1109 when a short-path input or
 * output does not exist, and 0 otherwise.
 */
#include "ide/shell/CommandTemplate.h"

#include "ide/settings/PathHelpers.h"

#include <fstream>

namespace {

// Short paths hold no blanks on the system the templates were written for; the path itself
// stands for its short form here, so one with a blank needs quotes to stay one argument.
std::string shortPathArgument(const std::string& path)
{
    return path.find_first_of(" \t") == std::string::npos ? path : "\"" + path + "\"";
}

bool existsAsFileOrFolder(const std::string& path)
{
    return IsExistingFile(path) || IsExistingFolder(path);
}

} // namespace

void ReplacePlaceholder(std::string& text, const std::string& placeholder, const std::string& value)
{
    if (placeholder.empty())
        return;
    size_t pos = 0;
    // The search resumes after the inserted value, so a value that holds the placeholder is not
    // replaced again. For example, replacing "{A}" by "x{A}" in "{A}" ends with "x{A}".
    while ((pos = text.find(placeholder, pos)) != std::string::npos) {
        text.replace(pos, placeholder.size(), value);
        pos += value.size();
    }
}

std::string StripFolderPrefix(const std::string& file, const std::string& folder)
{
    if (folder.empty() || file.size() <= folder.size() || file.compare(0, folder.size(), folder) != 0)
        return file;
    // With folder "/p/" or "/p", "/p/a.c" becomes "a.c". With folder "/p", "/pq/a.c" stays whole
    // because the next character is not "/", and so does "/p/" with nothing after the slash.
    if (folder.back() == '/')
        return file.substr(folder.size());
    if (file[folder.size()] == '/' && file.size() > folder.size() + 1)
        return file.substr(folder.size() + 1);
    return file;
}

std::string TextBeforeLastDot(const std::string& text)
{
    size_t dot = text.rfind('.');
    // Text without a dot gives an empty string, so {OUTFILEBASE} expands to nothing for an output
    // name that has no extension.
    return dot == std::string::npos ? std::string() : text.substr(0, dot);
}

int ExpandCommandTemplate(const CommandTemplateValues& values, const std::string& fileListPlaceholder,
                          const std::string& outputPlaceholder, std::vector<std::string> inputs,
                          std::string& outputFile, std::string& commandTemplate, const std::string& folder)
{
    for (std::string& input : inputs)
        input = StripFolderPrefix(input, folder);
    outputFile = StripFolderPrefix(outputFile, folder);

    // The prefix is added before any placeholder is replaced, so the template's own placeholders
    // still expand after it.
    std::string command = (values.toolkit16bit ? "dosspawn " : "") + commandTemplate;

    std::string fileList;
    std::string outputValue;
    if (values.shortPaths) {
        for (const std::string& input : inputs) {
            if (!existsAsFileOrFolder(input))
                return 1109;
            fileList += (fileList.empty() ? "" : " ") + shortPathArgument(input);
        }
        if (!outputFile.empty()) {
            // The output file is created in the project folder when it is missing, opened for
            // appending so that an existing file keeps its contents. This happens before its
            // existence is checked.
            if (!IsExistingFileInFolder(values.projectFolder, outputFile))
                std::ofstream(CombinePath(values.projectFolder, outputFile), std::ios::app);
            if (!existsAsFileOrFolder(outputFile) && !IsExistingFileInFolder(values.projectFolder, outputFile))
                return 1109;
            outputValue = shortPathArgument(outputFile);
        }
    } else {
        for (const std::string& input : inputs)
            fileList += (fileList.empty() ? "\"" : " \"") + input + "\"";
        outputValue = outputFile;
    }

    ReplacePlaceholder(command, fileListPlaceholder, fileList);
    ReplacePlaceholder(command, outputPlaceholder, outputValue);
    ReplacePlaceholder(command, "{TOOLKITDIR}", values.toolkitDir);
    ReplacePlaceholder(command, "{ROOTDIR}", values.rootDir);
    ReplacePlaceholder(command, "{TMPFILE}", values.tempFile);
    ReplacePlaceholder(command, "{OUTFILEBASE}", TextBeforeLastDot(outputFile));
    ReplacePlaceholder(command, "{CMD}", "cmd");
    commandTemplate = command;
    return 0;
}
