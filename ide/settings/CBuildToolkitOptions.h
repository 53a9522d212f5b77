// One compiler toolkit as the settings store describes it: its folder, environment, command
// templates and file extensions. The registry value names are the field names.
#pragma once

#include <string>
#include <vector>

namespace ide {

class CBuildToolkitOptions {
public:
    std::string toolkitFileTypes;         // ";"-separated file types offered for new files
    std::string name;                     // the registry sub-key name
    std::string toolkitDir;               // may contain "{ROOTDIR}"
    std::vector<std::string> Environment; // entries NAME=value
    int toolkit16bit = 0;                 // programs are started through "dosspawn "
    int toolkit83Path = 1;                // command lines need short paths
    int toolkitUNIX = 0;
    std::string preBuildCommand;
    std::string compileCommand;
    std::string linkCommand;
    std::string asmCommand;
    std::string outputCommand;
    std::string postBuildCommand;
    std::string postBuildAlwaysExecute;   // "YES", "ON SUCCESS", "ON ERROR" or "NO"
    std::string linkExtensions;           // comma-separated
    std::string objExtension;
    std::string outputExtension;
    std::string debugMapSupport;          // empty: the toolkit cannot be debugged
    std::string asmType;                  // assembler instruction set
    std::string asmExtension;
    std::string examplesPath;

    bool operator==(const CBuildToolkitOptions&) const = default;
};

} // namespace ide
