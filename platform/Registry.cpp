/*
 * Keeps the process-wide registry: one lazily loaded HiveFile per hive plus a read-only
 * machine-classes layer, all behind a single mutex in a function-local RegistryState. RegKey calls
 * split their path with splitKeyPath, lock the state, and then look keys up in the hive's own
 * tree, falling back through findUnder to the machine's classes when the hive is ClassesRoot.
 * Changes are applied as RegChange records through RegistryState::change, which saves the hive at
 * once unless a RegistryBatch is open. When the outermost batch ends, it saves every loaded file
 * through saveAll.
 */
#include "platform/Registry.h"

#include "platform/FileHelpers.h"
#include "platform/HiveFile.h"
#include "platform/ProgramFolder.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <unistd.h>

namespace platform {

namespace {

std::string envValue(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// $XDG_CONFIG_HOME, or ~/.config; a relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
std::filesystem::path configFolder()
{
    // Only a leading "/" counts as absolute, so a value such as "cfg" falls through to ~/.config.
    std::string xdg = envValue("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/')
        return xdg;
    return std::filesystem::path(homeFolder()) / ".config";
}

size_t indexOf(Hive hive) { return static_cast<size_t>(hive); }

// The machine's classes: a read-only layer under the classes hive (slot 3 below).
constexpr size_t kMachineClasses = 3;

// Slots 0 to 2 follow the order of the Hive enum, and slot 3 holds the machine's classes; all four
// are created on first use. batchDepth counts the RegistryBatch objects still open.
struct RegistryState {
    std::mutex mutex;
    std::array<std::unique_ptr<HiveFile>, 4> hives;
    int batchDepth = 0;

    HiveFile& hive(Hive h)
    {
        std::unique_ptr<HiveFile>& file = hives[indexOf(h)];
        // Loads the file at the path the environment names now, so a reset by reloadRegistry picks
        // up new paths on the next use.
        if (!file)
            file = std::make_unique<HiveFile>(hiveFilePath(h), hiveName(h));
        return *file;
    }

    const RegistryTree& machineClasses()
    {
        std::unique_ptr<HiveFile>& file = hives[kMachineClasses];
        if (!file)
            file = std::make_unique<HiveFile>(machineClassesFilePath(), hiveName(Hive::ClassesRoot));
        return file->tree();
    }

    // The key in the hive's own file: what changes act on.
    const RegistryTree::Key* find(Hive h, const std::vector<std::string>& names) { return hive(h).tree().find(names); }

    // The key as reads see it: the classes hive falls back to the machine's classes.
    const RegistryTree::Key* findUnder(Hive h, const std::vector<std::string>& names)
    {
        // Only HKEY_CLASSES_ROOT has a layer under it; for the other hives every read goes to the
        // own tree alone.
        if (h != Hive::ClassesRoot)
            return nullptr;
        return machineClasses().find(names);
    }

    // The key's names in the case they were created with, from whichever layer holds it;
    // nullopt when neither does.
    std::optional<std::vector<std::string>> storedNames(Hive h, const std::vector<std::string>& names)
    {
        const RegistryTree& tree = hive(h).tree();
        if (tree.find(names))
            return tree.storedNames(names);
        if (findUnder(h, names))
            return machineClasses().storedNames(names);
        return std::nullopt;
    }

    // The change is applied in memory first. It is saved only when it succeeded and no batch is
    // open, and the save's result is what the caller gets.
    int change(Hive h, const RegChange& c)
    {
        HiveFile& file = hive(h);
        int result = file.change(c);
        if (result != kRegOk || batchDepth > 0)
            return result;
        return file.save();
    }

    int saveAll()
    {
        // Keeps the first failure: results 0, 29, 5 give 29. Every loaded file is still saved
        // after a failure.
        int first = kRegOk;
        for (auto& file : hives) {
            if (!file)
                continue;
            int result = file->save();
            if (first == kRegOk)
                first = result;
        }
        return first;
    }
};

RegistryState& state()
{
    // A function-local static, so construction on first call is thread-safe by the language rules.
    static RegistryState s;
    return s;
}

std::optional<std::vector<std::string>> joined(const std::vector<std::string>& base, std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names)
        return std::nullopt;
    // The base names are already stored-case; the relative part is appended as given, for
    // storedNames to fix up.
    std::vector<std::string> all = base;
    all.insert(all.end(), names->begin(), names->end());
    return all;
}

// A value as reads see it: the hive's own first, then the layer under it.
const RegValue* findValue(Hive hive, const std::vector<std::string>& names, std::string_view name, RegistryState& s)
{
    if (const RegistryTree::Key* key = s.find(hive, names))
        if (const RegValue* v = key->value(name))
            return v;
    const RegistryTree::Key* under = s.findUnder(hive, names);
    return under ? under->value(name) : nullptr;
}

} // namespace

const char* hiveName(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: return "HKEY_LOCAL_MACHINE";
    case Hive::CurrentUser: return "HKEY_CURRENT_USER";
    case Hive::ClassesRoot: return "HKEY_CLASSES_ROOT";
    }
    // Reached only for a value outside the enum.
    return "";
}

std::string hiveFilePath(Hive hive)
{
    switch (hive) {
    case Hive::LocalMachine: {
        std::string named = envValue("TESSALY_MACHINE_HIVE");
        if (!named.empty())
            return named;
        // The machine files live beside the program's folder, under its parent's "registry"
        // folder.
        std::filesystem::path root = std::filesystem::path(programFolder()).parent_path();
        return (root / "registry" / "machine.reg").string();
    }
    case Hive::CurrentUser: {
        std::string named = envValue("TESSALY_USER_HIVE");
        return named.empty() ? (configFolder() / "tessaly" / "user.reg").string() : named;
    }
    case Hive::ClassesRoot: {
        std::string named = envValue("TESSALY_CLASSES_HIVE");
        return named.empty() ? (configFolder() / "tessaly" / "classes.reg").string() : named;
    }
    }
    return {};
}

std::string machineClassesFilePath()
{
    std::string named = envValue("TESSALY_MACHINE_CLASSES_HIVE");
    if (!named.empty())
        return named;
    std::filesystem::path root = std::filesystem::path(programFolder()).parent_path();
    return (root / "registry" / "classes.reg").string();
}

void reloadRegistry()
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // Drops the machine-classes layer too, and any change a batch has not yet saved.
    for (auto& file : s.hives)
        file.reset();
}

void refreshHive(Hive hive)
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // A hive that was never loaded is left alone; its first use reads the file anyway.
    if (std::unique_ptr<HiveFile>& file = s.hives[indexOf(hive)])
        file->refresh();
}

std::optional<RegKey> RegKey::open(Hive hive, std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names)
        return std::nullopt;
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // Returns the names in their created case, so opening "software\quelmar" yields a key whose
    // path() is "Software\Quelmar" when it was created that way.
    auto stored = s.storedNames(hive, *names);
    if (!stored)
        return std::nullopt;
    return RegKey(hive, std::move(*stored));
}

std::optional<RegKey> RegKey::create(Hive hive, std::string_view path, int* result)
{
    auto setResult = [&](int r) {
        if (result)
            *result = r;
    };
    auto names = splitKeyPath(path);
    if (!names) {
        setResult(kRegBadName);
        return std::nullopt;
    }
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // A key held only by the machine's classes is not in the own tree, so it is created in the
    // user's classes file; reads then see both layers.
    if (!s.find(hive, *names)) {
        RegChange c;
        c.kind = RegChange::Kind::CreateKey;
        c.path = *names;
        int r = s.change(hive, c);
        if (r != kRegOk) {
            setResult(r);
            return std::nullopt;
        }
    }
    setResult(kRegOk);
    // storedNames here reads the own tree only, where the key now surely exists.
    return RegKey(hive, s.hive(hive).tree().storedNames(*names));
}

int RegKey::deleteKey(Hive hive, std::string_view path)
{
    auto names = splitKeyPath(path);
    if (!names || names->empty())
        return kRegBadName;
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.find(hive, *names))
        return s.findUnder(hive, *names) ? kRegAccessDenied : kRegNotFound;
    RegChange c;
    c.kind = RegChange::Kind::DeleteKey;
    c.path = *names;
    return s.change(hive, c);
}

std::string RegKey::path() const
{
    std::string out;
    for (const std::string& name : names_) {
        if (!out.empty())
            out += '\\';
        out += name;
    }
    return out;
}

bool RegKey::exists() const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // True when either layer holds the key, so a key deleted from the user's classes may still
    // exist through the machine's classes.
    return s.find(hive_, names_) != nullptr || s.findUnder(hive_, names_) != nullptr;
}

std::optional<RegKey> RegKey::openSubKey(std::string_view path) const
{
    auto names = joined(names_, path);
    if (!names)
        return std::nullopt;
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    auto stored = s.storedNames(hive_, *names);
    if (!stored)
        return std::nullopt;
    return RegKey(hive_, std::move(*stored));
}

std::optional<RegKey> RegKey::createSubKey(std::string_view path, int* result) const
{
    if (!splitKeyPath(path)) {
        if (result)
            *result = kRegBadName;
        return std::nullopt;
    }
    // An empty path yields this key itself: "Software\Quelmar" + "\" + "" splits back to the same
    // two names.
    return create(hive_, this->path() + "\\" + std::string(path), result);
}

int RegKey::deleteSubKey(std::string_view path) const
{
    auto names = splitKeyPath(path);
    if (!names || names->empty())
        return kRegBadName; // this key itself is deleted with deleteKey
    return deleteKey(hive_, this->path() + "\\" + std::string(path));
}

std::optional<std::string> RegKey::readString(std::string_view name) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // findValue takes the lock holder's state, since the mutex is not recursive and is already
    // held here.
    const RegValue* v = findValue(hive_, names_, name, s);
    if (!v || v->type != RegType::String)
        return std::nullopt;
    return v->bytes;
}

std::optional<uint32_t> RegKey::readDword(std::string_view name) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    const RegValue* v = findValue(hive_, names_, name, s);
    if (!v || v->type != RegType::Dword)
        return std::nullopt;
    return v->dword;
}

std::optional<std::vector<uint8_t>> RegKey::readBinary(std::string_view name) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    const RegValue* v = findValue(hive_, names_, name, s);
    if (!v || v->type != RegType::Binary)
        return std::nullopt;
    // Copies the stored chars into unsigned bytes; a String value of the same name gives nullopt,
    // not its text.
    return std::vector<uint8_t>(v->bytes.begin(), v->bytes.end());
}

std::optional<RegType> RegKey::valueType(std::string_view name) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    const RegValue* v = findValue(hive_, names_, name, s);
    if (!v)
        return std::nullopt;
    return v->type;
}

int RegKey::writeValue(RegValue value) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // Writing needs the key in the own file. When only the layer under it has the key, the key is
    // created there first without a save, and the SetValue change below saves both.
    if (!s.find(hive_, names_)) {
        // A key of the machine's classes takes the user's value in the user's own file.
        if (!s.findUnder(hive_, names_))
            return kRegNotFound;
        RegChange create;
        create.kind = RegChange::Kind::CreateKey;
        create.path = names_;
        if (int r = s.hive(hive_).change(create); r != kRegOk) // saved with the value below
            return r;
    }
    RegChange c;
    c.kind = RegChange::Kind::SetValue;
    c.path = names_;
    c.value = std::move(value);
    return s.change(hive_, c);
}

int RegKey::writeString(std::string_view name, std::string_view text) const
{
    RegValue v;
    v.name = name;
    v.type = RegType::String;
    // Cuts at the first NUL: "ab\0cd" is stored as "ab". Without a NUL, find gives npos and the
    // whole text is kept.
    v.bytes = text.substr(0, text.find('\0'));
    return writeValue(std::move(v));
}

int RegKey::writeDword(std::string_view name, uint32_t value) const
{
    RegValue v;
    v.name = name;
    v.type = RegType::Dword;
    v.dword = value;
    return writeValue(std::move(v));
}

int RegKey::writeBinary(std::string_view name, const std::vector<uint8_t>& bytes) const
{
    RegValue v;
    v.name = name;
    v.type = RegType::Binary;
    v.bytes.assign(bytes.begin(), bytes.end());
    return writeValue(std::move(v));
}

int RegKey::deleteValue(std::string_view name) const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    const RegistryTree::Key* own = s.find(hive_, names_);
    if (!own || !own->value(name))
        return s.findUnder(hive_, names_) && findValue(hive_, names_, name, s) ? kRegAccessDenied : kRegNotFound;
    RegChange c;
    c.kind = RegChange::Kind::DeleteValue;
    c.path = names_;
    c.value.name = name;
    return s.change(hive_, c);
}

std::vector<std::string> RegKey::subKeyNames() const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // set::insert ignores a name equal without regard to case, so the own layer's spelling,
    // inserted first, wins over the layer under it.
    std::set<std::string, CaseLess> merged; // the hive's own case first
    for (const RegistryTree::Key* key : {s.find(hive_, names_), s.findUnder(hive_, names_)})
        if (key)
            for (const auto& [name, sub] : key->subKeys)
                merged.insert(sub->name);
    return {merged.begin(), merged.end()};
}

std::vector<std::string> RegKey::valueNames() const
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    const RegistryTree::Key* own = s.find(hive_, names_);
    if (own)
        for (const RegValue& v : own->values())
            out.push_back(v.name);
    // Values of the layer under it follow the own ones, except those the own key shadows by name.
    if (const RegistryTree::Key* under = s.findUnder(hive_, names_))
        for (const RegValue& v : under->values())
            if (!own || !own->value(v.name))
                out.push_back(v.name);
    return out;
}

RegistryBatch::RegistryBatch()
{
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // Changes made while the depth is above zero stay in memory until the outermost batch
    // finishes.
    ++s.batchDepth;
}

RegistryBatch::~RegistryBatch()
{
    if (!finished_)
        finish();
}

int RegistryBatch::finish()
{
    if (finished_)
        return kRegOk;
    // Set before the decrement, so the destructor or a second finish() never lowers the depth
    // twice.
    finished_ = true;
    RegistryState& s = state();
    std::lock_guard lock(s.mutex);
    // Inner batches only unwind; the save happens when the depth reaches zero.
    if (--s.batchDepth > 0)
        return kRegOk;
    return s.saveAll();
}

} // namespace platform
