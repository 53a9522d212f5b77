/*
 * Reads the /proc/self/exe link and returns the program file's parent folder, or empty on failure.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>

namespace platform {

std::string programFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return {};
    return exe.parent_path().string();
}

} // namespace platform
