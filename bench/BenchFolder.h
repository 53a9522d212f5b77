// The temporary folder of a benchmark that runs the program's windows: made fresh, with the
// user and classes hives in it and the kit's machine hive in force, so that a benchmark
// never reads or writes the developer's own settings. The caller removes it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench {

// Empty when no folder could be made.
inline std::filesystem::path MakeBenchFolder(const char* name, const std::string& kitDir)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return {};
    const std::filesystem::path dir = pattern;
    setenv("TESSALY_MACHINE_HIVE", (kitDir + "/registry/machine.reg").c_str(), 1);
    setenv("TESSALY_USER_HIVE", (dir / "user.reg").c_str(), 1);
    setenv("TESSALY_CLASSES_HIVE", (dir / "classes.reg").c_str(), 1);
    return dir;
}

} // namespace bench
