// The application's per-user profile: texts, integers and binary values by section and
// entry, kept in the user hive under HKEY_CURRENT_USER\Software\<profile key>\<application>.
// A section name may hold "\" to reach sub-keys ("TextEdit\\PageSetup"); the empty section
// is the application's key itself. A profile key and application name chosen so that this
// path is a settings root ("Quelmar" and "Tessaly" give Software\Quelmar\Tessaly) make the
// profile and those settings one key.
#pragma once

#include "platform/Registry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Profile {
public:
    Profile(std::string profileKey, std::string applicationName);

    // "Software\<profile key>\<application>", the path of the application's key in the user hive.
    const std::string& applicationKeyPath() const { return appKey_; }
    // The key of a section, when it exists / created when it does not (nullopt when it cannot be).
    std::optional<RegKey> openSection(std::string_view section) const;
    std::optional<RegKey> createSection(std::string_view section) const;

    // The stored text / integer; the default when the entry is missing or of another type.
    std::string getString(std::string_view section, std::string_view entry, std::string_view defaultValue = {}) const;
    int getInt(std::string_view section, std::string_view entry, int defaultValue) const;
    std::optional<std::vector<uint8_t>> getBinary(std::string_view section, std::string_view entry) const;

    // Create the section's key when needed; 0 or the registry's result code.
    int writeString(std::string_view section, std::string_view entry, std::string_view value) const;
    int writeInt(std::string_view section, std::string_view entry, int value) const; // as a DWORD
    int writeBinary(std::string_view section, std::string_view entry, const std::vector<uint8_t>& value) const;

    int deleteEntry(std::string_view section, std::string_view entry) const;
    // Removes the section's key with everything below it; the empty section is refused.
    int deleteSection(std::string_view section) const;

private:
    std::string sectionPath(std::string_view section) const;

    std::string appKey_;
};

} // namespace platform
