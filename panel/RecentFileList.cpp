/*
 * Keeps the recent-file list in memory, newest first, and mirrors it to the profile as entries
 * File1 to File4. Read and Write move the whole list between memory and the profile. Add and
 * Remove change only memory, so a change is stored only when Write is called.
 */
#include "panel/RecentFileList.h"

#include <algorithm>

namespace brevik {

namespace {

constexpr const char* kSection = "Recent File List";

std::string EntryName(size_t index)
{
    return "File" + std::to_string(index + 1);
}

} // namespace

RecentFileList::RecentFileList(platform::Profile profile) : profile_(std::move(profile)) {}

void RecentFileList::Read()
{
    files_.clear();
    for (size_t i = 0; i < kSize; ++i) {
        std::string path = profile_.getString(kSection, EntryName(i));
        // Empty and repeated entries are skipped, so File1=a, File2=a, File3=b reads as [a, b].
        if (!path.empty() && std::find(files_.begin(), files_.end(), path) == files_.end())
            files_.push_back(std::move(path));
    }
}

void RecentFileList::Write() const
{
    for (size_t i = 0; i < kSize; ++i) {
        if (i < files_.size())
            profile_.writeString(kSection, EntryName(i), files_[i]);
        else
            profile_.deleteEntry(kSection, EntryName(i));
    }
}

void RecentFileList::Add(const std::string& path)
{
    // Removing first keeps each path once: [a,b,c,d] with Add(c) gives [c,a,b,d], and a following
    // Add(e) drops d.
    Remove(path);
    files_.insert(files_.begin(), path);
    if (files_.size() > kSize)
        files_.resize(kSize);
}

void RecentFileList::Remove(const std::string& path)
{
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
}

} // namespace brevik
