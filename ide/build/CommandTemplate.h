// Turning a command template of a project into the command line of one build step: the
// step's input and output files go in for its placeholders, then the toolkit folder, the
// installation root, the temporary file, the output's base name and "{CMD}".
#pragma once

#include <string>
#include <vector>

namespace ide {

// Replaces every occurrence of the placeholder (exact case) by the value, searching on after
// each inserted value, so a value holding the placeholder is inserted once per occurrence.
void ReplacePlaceholder(std::string& text, const std::string& placeholder, const std::string& value);

// Replaces every occurrence of the placeholder by the files as the command line needs them
// to come back whole: between the template's own quotes each file is escaped (a quote, and
// the backslashes before one) and several files are closed and reopened apart; elsewhere a
// file is put in quotes when alwaysQuote is set or it holds a blank or a quote.
void ReplaceFilePlaceholder(std::string& text, const std::string& placeholder, const std::vector<std::string>& files,
                            bool alwaysQuote);
// The same for one file; an empty name puts nothing in.
void ReplaceFilePlaceholder(std::string& text, const std::string& placeholder, const std::string& file);

// A file inside the folder relative to it: "/p/project/src/x.c" in "/p/project" is
// "src/x.c". Only a folder boundary counts: "/p/project2/x.c" stays whole.
std::string StripFolderPrefix(const std::string& file, const std::string& folder);

// The text up to the last "." ("" when there is none).
std::string TextBeforeLastDot(const std::string& text);

// What a command takes from its project.
struct CommandTemplateValues {
    bool toolkit16bit = false;   // the command is started through "dosspawn "
    bool shortPaths = false;     // the toolkit wants short (8.3) paths
    std::string toolkitDir;      // "{TOOLKITDIR}"
    std::string rootDir;         // "{ROOTDIR}"
    std::string tempFile;        // "{TMPFILE}"
    std::string projectFolder;   // where a missing output file is made for its short path
};

// Expands the template in place: 0, or 1109 when a short path cannot be had (a short path
// exists only for an existing file, which here is the path itself). outputFile comes back
// relative to the folder when it lies inside it.
int ExpandCommandTemplate(const CommandTemplateValues& values, const std::string& fileListPlaceholder,
                          const std::string& outputPlaceholder, std::vector<std::string> inputs,
                          std::string& outputFile, std::string& commandTemplate, const std::string& folder);

} // namespace ide
