// A folder of the fuzz target's own on a memory file system, so that the files it writes and
// saves (with their fsync) cost no disk time: inside $TESSALY_FUZZ_DIR when set (scripts/fuzz.sh
// sets it and removes it, whatever way the target ends), else in /dev/shm where it can be
// written, else in /tmp. The folder goes with everything in it when the target exits.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::string& WorkFolder()
{
    static const std::string path = [] {
        const char* named = std::getenv("TESSALY_FUZZ_DIR");
        std::string base = named && *named ? named : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/tessaly-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    static const bool removedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        });
        return true;
    }();
    (void)removedAtExit;
    return path;
}

} // namespace fuzz
