// Any text read as a hive file of one of the hives: no crash; what the reader kept writes
// back into a file that reads again without a problem and formats to the same text; and the text
// changed in place (a value rewritten, one added, a key added, a value and a key deleted)
// reads without a problem as the tree the changes made. Names are compared as the registry
// compares them, without regard to case: when the line that named a key first goes, the file
// may name it next in another case.
#include "platform/RegFileDocument.h"
#include "platform/RegFileFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using platform::RegChange;

// The path of the first key below the root (depth first), or the root's own.
std::vector<std::string> firstKeyPath(const platform::RegistryTree& tree)
{
    std::vector<std::string> path;
    const platform::RegistryTree::Key* key = &tree.root();
    while (!key->subKeys.empty() && path.size() < 4) {
        key = key->subKeys.begin()->second.get();
        path.push_back(key->name);
    }
    return path;
}

bool sameValue(const platform::RegValue& a, const platform::RegValue& b)
{
    return platform::equalsNoCase(a.name, b.name) && a.type == b.type && a.bytes == b.bytes && a.dword == b.dword;
}

bool sameKey(const platform::RegistryTree::Key& a, const platform::RegistryTree::Key& b)
{
    if (!platform::equalsNoCase(a.name, b.name) || a.subKeys.size() != b.subKeys.size() ||
        !std::equal(a.values().begin(), a.values().end(), b.values().begin(), b.values().end(), sameValue))
        return false;
    return std::equal(a.subKeys.begin(), a.subKeys.end(), b.subKeys.begin(),
                      [](const auto& x, const auto& y) { return sameKey(*x.second, *y.second); });
}

void checkChangedInPlace(std::string_view text, std::string_view root)
{
    platform::RegFileDocument document(text, root);
    const std::vector<std::string> path = firstKeyPath(document.tree());
    const platform::RegistryTree::Key* key = document.tree().find(path);
    const std::string existing = key && !key->values().empty() ? key->values().front().name : "absent";
    std::vector<std::string> below = path;
    below.push_back("added");
    const RegChange changes[] = {
        {RegChange::Kind::SetValue, path, {existing, platform::RegType::Binary, std::string("\0\n\\\"", 4), 0}},
        {RegChange::Kind::SetValue, path, {"new \"one\"", platform::RegType::Dword, "", 7}},
        {RegChange::Kind::SetValue, below, {"", platform::RegType::String, "line\nbreak", 0}},
        {RegChange::Kind::DeleteValue, path, {existing, platform::RegType::String, "", 0}},
        {RegChange::Kind::DeleteKey, path, {}},
        {RegChange::Kind::CreateKey, below, {}},
    };
    for (const RegChange& change : changes) {
        document.apply(change);
        platform::RegFileContents back = platform::parseRegFile(document.text(), root);
        if (!back.problems.empty() || !sameKey(back.tree.root(), document.tree().root()))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each input is read as the file of one hive, chosen by its length: every check parses
    // the text again, and three hives for every input made the run three times as long.
    static constexpr std::string_view kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT"};
    const std::string_view root = kRoots[size % 3];
    std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::RegFileContents first = platform::parseRegFile(text, root);
    std::string written = platform::formatRegFile(first.tree, root);
    platform::RegFileContents second = platform::parseRegFile(written, root);
    if (!second.problems.empty())
        std::abort();
    if (platform::formatRegFile(second.tree, root) != written)
        std::abort();
    checkChangedInPlace(text, root);
    return 0;
}
