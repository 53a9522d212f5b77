// A small two-file C program built by the real SDCC toolkit in a temporary folder, as the
// kit's SDCC toolkit record builds it: sources compiled with --debug by their full paths,
// linked into the temporary file, then converted to the Intel HEX program file.
#pragma once

#include "tests/common/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sdcctest {

inline constexpr const char* kMainSource = "unsigned char counter;\n"          // 1
                                           "int table[4];\n"                   // 2
                                           "extern int helper(int a);\n"       // 3
                                           "\n"                                // 4
                                           "void main(void)\n"                 // 5
                                           "{\n"                               // 6
                                           "    unsigned char i;\n"            // 7
                                           "    for (i = 0; i < 4; i++)\n"     // 8
                                           "        table[i] = helper(i);\n"   // 9
                                           "    counter++;\n"                  // 10
                                           "}\n";
inline constexpr const char* kHelperSource = "int helper(int a)\n"
                                             "{\n"
                                             "    return a * 3 + 1;\n"
                                             "}\n";

inline std::string SdccMapLibraryPath()
{
    return (testsupport::binaryDir() / "bin" / "libsdccmap.so").string();
}

// What the machine lacks to build the program (the SDCC toolkit), or "" when it has it. The
// map library the tests load is this build's own: a test checks it with builtInBin.
inline std::string MissingSdccToolkit()
{
    if (!std::filesystem::exists("/usr/bin/sdcc") || !std::filesystem::exists("/usr/bin/sdobjcopy"))
        return "the SDCC toolkit is not installed (scripts/setup.sh installs it)";
    return {};
}

struct SdccProgramFiles {
    std::string mainSource, helperSource, program;
};

// Builds src/main.c and src/helper.c of the folder into prog.hex; false when a tool failed.
inline bool BuildSdccProgram(const testsupport::TempDir& dir, SdccProgramFiles& files)
{
    files.mainSource = dir.write("src/main.c", kMainSource);
    files.helperSource = dir.write("src/helper.c", kHelperSource);
    files.program = dir.file("prog.hex");
    std::string commands = "cd '" + dir.str() + "' && sdcc -mmcs51 --debug -c '" + files.mainSource
        + "' -o src/main.rel && sdcc -mmcs51 --debug -c '" + files.helperSource + "' -o src/helper.rel"
        + " && sdcc -mmcs51 --debug src/main.rel src/helper.rel -o prog.tmp"
        + " && sdobjcopy -I ihex -O ihex prog.tmp prog.hex >/dev/null 2>&1";
    return std::system(commands.c_str()) == 0;
}

} // namespace sdcctest
