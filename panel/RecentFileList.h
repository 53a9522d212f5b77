// The recent-file list of the panel's File menu: the scripts last opened, newest first, at
// most four, kept in the profile's section "Recent File List" as "File1" to "File4".
#pragma once

#include "platform/Profile.h"

#include <string>
#include <vector>

namespace brevik {

class RecentFileList {
public:
    static constexpr size_t kSize = 4;

    explicit RecentFileList(platform::Profile profile);

    // Reads the list from the profile / writes it there (entries beyond the list removed).
    void Read();
    void Write() const;

    // Puts a path first; a path already in the list moves there, the oldest falls off.
    void Add(const std::string& path);
    void Remove(const std::string& path);

    const std::vector<std::string>& files() const { return files_; }

private:
    platform::Profile profile_;
    std::vector<std::string> files_;
};

} // namespace brevik
