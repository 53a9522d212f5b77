/*
 * Splits, checks and sets "NAME=value" entries. SetEnvironmentEntry splits each entry with
 * SplitEnvironmentEntry and compares names exactly, so only the first entry with that name is
 * replaced and any later one with the same name stays.
 */
#include "ide/settings/EnvironmentEntries.h"

namespace ide {

void SplitEnvironmentEntry(const std::string& entry, std::string& name, std::string& value)
{
    const std::size_t equals = entry.find('=');
    // No "=" at all, or one in first place (as in "=x"), gives an empty name and an empty value.
    if (equals == std::string::npos || equals == 0) {
        name.clear();
        value.clear();
        return;
    }
    name = entry.substr(0, equals);
    value = entry.substr(equals + 1);
}

bool IsEnvironmentName(const std::string& name)
{
    return !name.empty() && name.find('=') == std::string::npos;
}

std::size_t SetEnvironmentEntry(std::vector<std::string>& entries, const std::string& name, const std::string& value)
{
    std::string entryName, entryValue;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SplitEnvironmentEntry(entries[i], entryName, entryValue);
        if (entryName == name) {
            entries[i] = name + "=" + value;
            return i;
        }
    }
    entries.push_back(name + "=" + value);
    return entries.size() - 1;
}

} // namespace ide
