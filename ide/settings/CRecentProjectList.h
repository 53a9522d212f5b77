// A recent-file list kept in a section of the profile: the newest entry first, never more
// entries than its menu has command ids, each entry once.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Profile;
}

namespace ide {

class CRecentProjectList {
public:
    // size is the wanted number of entries; the list holds no more than maxEntries of them
    // (the number of command ids its menu has).
    CRecentProjectList(std::string section, std::string entryFormat, int size, int maxEntries);

    void ReadList(const platform::Profile& profile);
    void WriteList(const platform::Profile& profile) const;
    // The path becomes the first entry (an equal entry moves there).
    void Add(const std::string& path);
    // Removes the first entry equal to the path; false when there is none.
    bool Remove(const std::string& path);
    const std::vector<std::string>& Entries() const { return entries_; }
    int Capacity() const { return capacity_; }
    // The menu text of entry index: its number, its letter and the path
    // (platform::numberedMenuTexts), the path shortened in its middle to about
    // displayLength characters.
    std::string MenuText(std::size_t index, std::size_t displayLength = 30) const;

private:
    std::string entryName(int index) const;

    std::string section_;
    std::string entryFormat_;
    int capacity_;
    std::vector<std::string> entries_;
};

} // namespace ide
