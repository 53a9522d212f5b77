#include "platform/RegistryTree.h"

#include <algorithm>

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

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upperAscii(static_cast<unsigned char>(x)) == upperAscii(static_cast<unsigned char>(y));
           });
}

std::optional<std::vector<std::string>> splitKeyPath(std::string_view path)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view name = path.substr(start, end - start);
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
    for (const RegValue& v : values)
        if (equalsNoCase(v.name, valueName))
            return &v;
    return nullptr;
}

void RegistryTree::Key::setValue(RegValue v)
{
    for (RegValue& old : values) {
        if (equalsNoCase(old.name, v.name)) {
            v.name = old.name;
            old = std::move(v);
            return;
        }
    }
    values.push_back(std::move(v));
}

bool RegistryTree::Key::deleteValue(std::string_view valueName)
{
    auto it = std::find_if(values.begin(), values.end(), [&](const RegValue& v) { return equalsNoCase(v.name, valueName); });
    if (it == values.end())
        return false;
    values.erase(it);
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
    if (path.empty())
        return false;
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = find(parentPath);
    if (!parent)
        return false;
    auto it = parent->subKeys.find(path.back());
    if (it == parent->subKeys.end())
        return false;
    parent->subKeys.erase(it);
    return true;
}

} // namespace platform
