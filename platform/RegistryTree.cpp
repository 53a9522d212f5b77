/*
 * Holds one hive as a tree of Key nodes in memory and splits key paths into names. Sub-keys sit in
 * a map ordered by CaseLess. Values sit in a vector kept in creation order, with an unordered
 * index from name to position, hashed by CaseHash and compared by CaseEqual, so look-ups ignore
 * case. find, create, remove and storedNames all walk the path from the root one name at a time.
 */
#include "platform/RegistryTree.h"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {
// Windows compares key names upper-cased, which puts "_" and the other signs between "Z"
// and "a" after the letters; folding to upper case keeps that order.
unsigned char upperAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c; }
} // namespace

bool CaseLess::operator()(std::string_view a, std::string_view b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return upperAscii(static_cast<unsigned char>(x)) < upperAscii(static_cast<unsigned char>(y));
    });
}

size_t CaseHash::operator()(std::string_view s) const
{
    // FNV-1a over the upper-cased bytes, so names equal without regard to case hash alike.
    size_t h = 14695981039346656037ull;
    for (char c : s) {
        h ^= upperAscii(static_cast<unsigned char>(c));
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<std::vector<std::string>> splitKeyPath(std::string_view path)
{
    std::vector<std::string> names;
    size_t start = 0;
    // Using "<=" lets the last segment after the final "\" be read. "" gives one empty name, which
    // is dropped, so it yields no names: the root.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(start, end - start);
        // The view is built with length 3 so that it includes the NUL, which a plain literal would
        // end at.
        if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
            return std::nullopt;
        if (!name.empty())
            names.emplace_back(name);
        start = end + 1;
    }
    return names;
}

const RegValue* RegistryTree::Key::value(std::string_view valueName) const
{
    auto it = positions_.find(valueName);
    return it == positions_.end() ? nullptr : &values_[it->second];
}

void RegistryTree::Key::setValue(RegValue v)
{
    auto it = positions_.find(std::string_view(v.name));
    if (it != positions_.end()) {
        RegValue& old = values_[it->second];
        // The key keeps the case it was first created with: setting "MRU" over "mru" leaves the
        // name "mru", and the index entry is unchanged.
        v.name = old.name;
        old = std::move(v);
        return;
    }
    positions_.emplace(v.name, values_.size());
    values_.push_back(std::move(v));
}

bool RegistryTree::Key::deleteValue(std::string_view valueName)
{
    auto it = positions_.find(valueName);
    if (it == positions_.end())
        return false;
    const size_t gone = it->second;
    positions_.erase(it);
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(gone));
    // Erasing from the vector shifts later values down by one: with a, b and c at 0, 1 and 2,
    // deleting b moves c to 1.
    for (auto& [name, position] : positions_)
        if (position > gone)
            --position;
    return true;
}

RegistryTree::Key* RegistryTree::Key::subKey(std::string_view keyName) const
{
    auto it = subKeys.find(keyName);
    return it == subKeys.end() ? nullptr : it->second.get();
}

RegistryTree::RegistryTree() : root_(std::make_unique<Key>()) {}

RegistryTree::Key* RegistryTree::find(const std::vector<std::string>& path) const
{
    // An empty path returns the root.
    Key* key = root_.get();
    for (const std::string& name : path) {
        key = key->subKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

RegistryTree::Key& RegistryTree::create(const std::vector<std::string>& path)
{
    Key* key = root_.get();
    for (const std::string& name : path) {
        Key* next = key->subKey(name);
        if (!next) {
            auto fresh = std::make_unique<Key>();
            // A new key takes the case given here, both in its name and in its map entry; existing
            // keys keep theirs.
            fresh->name = name;
            next = fresh.get();
            key->subKeys.emplace(name, std::move(fresh));
        }
        key = next;
    }
    return *key;
}

bool RegistryTree::remove(const std::vector<std::string>& path)
{
    // Refusing the empty path keeps the root in place.
    if (path.empty())
        return false;
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = find(parentPath);
    if (!parent)
        return false;
    auto it = parent->subKeys.find(path.back());
    if (it == parent->subKeys.end())
        return false;
    // Erasing the unique_ptr destroys the whole sub-tree under the key.
    parent->subKeys.erase(it);
    return true;
}

std::vector<std::string> RegistryTree::storedNames(const std::vector<std::string>& path) const
{
    std::vector<std::string> stored;
    const Key* key = root_.get();
    for (const std::string& name : path) {
        // Once a name is missing, key stays null, and every later name is kept as given.
        key = key ? key->subKey(name) : nullptr;
        stored.push_back(key ? key->name : name);
    }
    return stored;
}

} // namespace platform
