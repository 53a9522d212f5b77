/*
 * Keeps a most-recent-first list of project paths, at most capacity long, and stores it in a
 * profile section as numbered entries. ReadList loads the list, skipping blanks and repeats; Add
 * moves a path to the front and drops the oldest past capacity; WriteList writes every slot back.
 * MenuText shortens the paths up to the one asked for and numbers them.
 */
#include "ide/settings/CRecentProjectList.h"

#include "platform/Profile.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <cstdio>

namespace ide {

CRecentProjectList::CRecentProjectList(std::string section, std::string entryFormat, int size, int maxEntries)
    : section_(std::move(section)), entryFormat_(std::move(entryFormat)), capacity_(std::clamp(size, 0, maxEntries))
{
}

std::string CRecentProjectList::entryName(int index) const
{
    char name[64];
    // Names count from one: with a format of "File%d", index 0 gives "File1".
    std::snprintf(name, sizeof name, entryFormat_.c_str(), index + 1);
    return name;
}

void CRecentProjectList::ReadList(const platform::Profile& profile)
{
    entries_.clear();
    for (int i = 0; i < capacity_; ++i) {
        std::string path = profile.getString(section_, entryName(i), "");
        if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end())
            entries_.push_back(path);
    }
}

void CRecentProjectList::WriteList(const platform::Profile& profile) const
{
    for (int i = 0; i < capacity_; ++i)
        profile.writeString(section_, entryName(i), static_cast<std::size_t>(i) < entries_.size() ? entries_[i] : "");
}

void CRecentProjectList::Add(const std::string& path)
{
    if (capacity_ == 0 || path.empty())
        return;
    Remove(path);
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > static_cast<std::size_t>(capacity_))
        entries_.resize(static_cast<std::size_t>(capacity_));
}

bool CRecentProjectList::Remove(const std::string& path)
{
    auto it = std::find(entries_.begin(), entries_.end(), path);
    if (it == entries_.end())
        return false;
    entries_.erase(it);
    return true;
}

std::string CRecentProjectList::MenuText(std::size_t index, std::size_t displayLength) const
{
    if (index >= entries_.size())
        return {};
    // An entry's letter depends on those before it.
    std::vector<std::string> shown;
    for (std::size_t i = 0; i <= index; ++i) {
        std::string path = entries_[i];
        if (path.size() > displayLength) {
            // Keep the file name whole and as much of the folder's start as fits.
            const std::size_t slash = path.rfind('/');
            const std::string name = slash == std::string::npos ? path : path.substr(slash);
            // With a display length of 20 and the name "/main.prj" (9 characters), 8 folder
            // characters are kept before "..."; a name too long for the length keeps none.
            const std::size_t head = displayLength > name.size() + 3 ? displayLength - name.size() - 3 : 0;
            path = path.substr(0, head) + "..." + name;
        }
        shown.push_back(std::move(path));
    }
    return platform::numberedMenuTexts(shown).back();
}

} // namespace ide
