// The project file (".prj"): the exact lines a project is written as, the rules by which
// they are read back, the check that a file is a project file of a supported version, and
// the few facts the welcome dialog reads from an example project. Pure text logic over plain
// records, apart from the functions that read a file or look for sources on disk.
#pragma once

#include "ide/settings/CProjectSettings.h"

#include <string>
#include <string_view>
#include <vector>

namespace ide {

inline constexpr std::string_view ProjectFileHeader = "# Quelmar Electronics Project File - DO NOT EDIT";

// One "SOURCE=" or "-SOURCE=" line: the stored path, "\" read as "/".
struct ProjectSourceLine {
    std::string path;
    bool enabled = true;
    bool operator==(const ProjectSourceLine&) const = default;
};

// What a project file holds.
struct ProjectFileContent {
    CProjectSettings settings;
    std::string chipId = "8051";
    std::string manufacturerId = "Generic";
    std::vector<ProjectSourceLine> sources;
};

// What the welcome dialog lists about an example project.
struct ProjectHeader {
    std::string toolkitName;
    std::string description;
    unsigned char hasDescription = 0;
    unsigned char hasToolkitName = 0;
};

std::string YesNoText(int flag);                        // "YES" for non-zero, else "NO"
int ReadProjectFlag(std::string_view value);            // 1 for "yes" in any case, else 0
std::string MapOldToolkitName(const std::string& name); // "Dalvin C 8051/52" -> "Dalvin C 8051-52"
// The leading decimal number of a VERSION value lies in the supported range 1.0 to 1.041.
bool IsSupportedProjectVersion(std::string_view value);

// The bytes of a project file: the header, then each line preceded by CR LF; nothing after
// the last line. Line breaks inside values are dropped, so a value stays one key line.
std::string FormatProjectFile(const ProjectFileContent& content);

// Reads the key lines of a project file over content, which holds the values a file that
// omits a key keeps. The file's link extensions and environment replace the held ones; its
// sources (lines whose path holds a dot) are appended. 0, or 1207 when the first line is not
// the header (then only the link extensions were emptied).
int ParseProjectFile(std::string_view bytes, ProjectFileContent& content);
// Stores the file's VERSION (when supported) and mapped TOOLKIT NAME as they are seen; 0 as
// soon as both were seen, else 1207.
int CheckProjectFileText(std::string_view bytes, CProjectSettings& settings);
// 0, or 1207 when the first line is not the header.
int ParseProjectHeader(std::string_view bytes, ProjectHeader& header);

// Reads a whole project file: 0, 1208 for an empty path, 1205 when it is not a regular
// file or cannot be read.
int ReadProjectFileBytes(const std::string& path, std::string& bytes);
// 0, 1205, 1207 or 1208.
int ReadProjectHeader(const std::string& path, ProjectHeader& header);

// The full path of a stored source path relative to the project folder. A path written on
// Windows may differ from the files on disk in case ("SRC/io.c" for "src/io.c"): when the
// path does not exist as written, each missing folder or file name is looked up without
// regard to case; the written path is kept when that finds nothing.
std::string ResolveProjectSourcePath(const std::string& projectFolder, const std::string& storedPath);

} // namespace ide
