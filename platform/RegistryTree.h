// One registry hive in memory: a tree of keys whose names compare without regard to case,
// each holding typed values in the order they were created and found by name in constant
// time (a key may hold tens of thousands). Pure data, no files, no locks.
#pragma once

#include "platform/StringHelpers.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// The value types of the registry, numbered as Windows numbers them.
enum class RegType : uint32_t { String = 1, Binary = 3, Dword = 4 };

struct RegValue {
    std::string name;  // "" is the key's default value
    RegType type = RegType::String;
    std::string bytes; // the text of a String, the bytes of a Binary
    uint32_t dword = 0;

    bool operator==(const RegValue&) const = default;
};

// Orders names as the Windows registry does: bytewise with ASCII letters folded to upper
// case, so names that differ only in case are one name.
struct CaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
// Hashing and equality that go with CaseLess, for unordered look-ups by name.
struct CaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const;
};
struct CaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equalsNoCase(a, b); }
};

// A key path split into its names. Empty names (doubled, leading or trailing "\") are
// dropped; nullopt when a name holds a character no key name may hold (line breaks, NUL).
std::optional<std::vector<std::string>> splitKeyPath(std::string_view path);

class RegistryTree {
public:
    struct Key {
        std::string name;
        std::map<std::string, std::unique_ptr<Key>, CaseLess> subKeys;

        const std::vector<RegValue>& values() const { return values_; } // creation order
        const RegValue* value(std::string_view valueName) const;
        // Replaces a value of the same name in its place (keeping the stored name), or
        // appends a new one.
        void setValue(RegValue v);
        bool deleteValue(std::string_view valueName);
        Key* subKey(std::string_view keyName) const;

    private:
        std::vector<RegValue> values_;
        std::unordered_map<std::string, size_t, CaseHash, CaseEqual> positions_; // name -> index in values_
    };

    RegistryTree();
    RegistryTree(RegistryTree&&) noexcept = default;
    RegistryTree& operator=(RegistryTree&&) noexcept = default;

    Key& root() { return *root_; }
    const Key& root() const { return *root_; }
    Key* find(const std::vector<std::string>& path) const;
    // Finds or creates every key along the path.
    Key& create(const std::vector<std::string>& path);
    // Removes the key with all its sub-keys; false when it did not exist. The root stays.
    bool remove(const std::vector<std::string>& path);
    // The path with each name in the case its key was created with; names of keys that do
    // not exist stay as given.
    std::vector<std::string> storedNames(const std::vector<std::string>& path) const;

private:
    std::unique_ptr<Key> root_;
};

} // namespace platform
