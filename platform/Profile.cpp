/*
 * Reads and writes per-user settings through RegKey in the current-user hive, mapping each section
 * to a key path under the application's key. Reads open the section's key and fall back to the
 * caller's default when the key or entry is missing. Writes create the key first. Deletions only
 * open it, so a missing section gives a not-found result instead of being created.
 */
#include "platform/Profile.h"

namespace platform {

Profile::Profile(std::string profileKey, std::string applicationName)
    : appKey_("Software\\" + profileKey + "\\" + applicationName)
{
}

std::string Profile::sectionPath(std::string_view section) const
{
    // No separator is added for the empty section, so it maps to the application key itself rather
    // than to a path ending in "\".
    return section.empty() ? appKey_ : appKey_ + "\\" + std::string(section);
}

std::optional<RegKey> Profile::openSection(std::string_view section) const
{
    return RegKey::open(Hive::CurrentUser, sectionPath(section));
}

std::optional<RegKey> Profile::createSection(std::string_view section) const
{
    return RegKey::create(Hive::CurrentUser, sectionPath(section));
}

std::string Profile::getString(std::string_view section, std::string_view entry, std::string_view defaultValue) const
{
    auto key = openSection(section);
    std::optional<std::string> value = key ? key->readString(entry) : std::nullopt;
    return value ? *value : std::string(defaultValue);
}

int Profile::getInt(std::string_view section, std::string_view entry, int defaultValue) const
{
    auto key = openSection(section);
    std::optional<uint32_t> value = key ? key->readDword(entry) : std::nullopt;
    // The DWORD is turned back into an int, so -1 written by writeInt (stored as 0xFFFFFFFF) reads
    // back as -1.
    return value ? static_cast<int>(*value) : defaultValue;
}

std::optional<std::vector<uint8_t>> Profile::getBinary(std::string_view section, std::string_view entry) const
{
    auto key = openSection(section);
    return key ? key->readBinary(entry) : std::nullopt;
}

namespace {
// Writes through the section's key, creating it first; the key's failure when it cannot be.
template <class Write>
int writeInSection(const std::string& path, Write write)
{
    // result stays kRegOk unless create reports its failure through the pointer, and that code is
    // what the caller gets when there is no key.
    int result = kRegOk;
    auto key = RegKey::create(Hive::CurrentUser, path, &result);
    return key ? write(*key) : result;
}
} // namespace

int Profile::writeString(std::string_view section, std::string_view entry, std::string_view value) const
{
    return writeInSection(sectionPath(section), [&](const RegKey& key) { return key.writeString(entry, value); });
}

int Profile::writeInt(std::string_view section, std::string_view entry, int value) const
{
    return writeInSection(sectionPath(section), [&](const RegKey& key) { return key.writeDword(entry, static_cast<uint32_t>(value)); });
}

int Profile::writeBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& value) const
{
    return writeInSection(sectionPath(section), [&](const RegKey& key) { return key.writeBinary(entry, value); });
}

int Profile::deleteEntry(std::string_view section, std::string_view entry) const
{
    auto key = openSection(section);
    // Nothing is created for a delete: a missing section is reported as kRegNotFound.
    return key ? key->deleteValue(entry) : kRegNotFound;
}

int Profile::deleteSection(std::string_view section) const
{
    // splitKeyPath both checks the section's names and tells the empty section apart; a name it
    // cannot split also gives kRegBadName.
    auto names = splitKeyPath(section);
    if (!names || names->empty())
        return kRegBadName; // the application's key is not a section to drop
    return RegKey::deleteKey(Hive::CurrentUser, sectionPath(section));
}

} // namespace platform
