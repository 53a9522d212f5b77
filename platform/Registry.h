// The registry: the hives HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER and HKEY_CLASSES_ROOT, each
// kept in a REGEDIT4 text file, read on first use and written back whole on every change.
//
// Where the hives live: the machine hive is <root>/registry/machine.reg, <root> being the
// folder above the program's folder, or the file named by TESSALY_MACHINE_HIVE; the user
// hive is $XDG_CONFIG_HOME/tessaly/user.reg (~/.config/tessaly/user.reg) or
// TESSALY_USER_HIVE; the classes hive is classes.reg beside it or TESSALY_CLASSES_HIVE.
// Under the classes hive lie the machine's classes, <root>/registry/classes.reg or the file
// named by TESSALY_MACHINE_CLASSES_HIVE: reads of HKEY_CLASSES_ROOT see both (a key or value
// of the user's classes first), changes go to the user's classes only, and a value only the
// machine's classes hold cannot be deleted (kRegAccessDenied). So the classes a kit installs
// are there for every user and no program ever rewrites them.
//
// Use:
//   if (auto key = platform::RegKey::open(platform::Hive::CurrentUser, "Software\\Quelmar\\Tessaly\\Edit"))
//       tabWidth = key->readDword("TabWidth").value_or(4);
//   if (auto key = platform::RegKey::create(platform::Hive::CurrentUser, "Software\\Quelmar\\Tessaly\\Edit"))
//       key->writeDword("TabWidth", 8);            // 0, or why it failed
//
// Rules:
// - Paths separate key names with "\"; empty names (a doubled, leading or trailing "\") are
//   ignored; "" is the hive's root key. Key names and value names compare without regard to
//   case and keep the case they were created with. The value name "" is the default value.
// - Sub-keys enumerate sorted without regard to case, compared upper-cased as Windows does
//   (so "_" follows the letters); values in the order they were created.
// - A key object names a path; it holds no handle. When the key is deleted, reads through
//   the object find nothing and writes fail with kRegNotFound.
// - Readers answer nullopt when the key or the value is missing or the value has another
//   type. A text never holds a NUL: a NUL ends it.
// - Every change is saved at once (or when the outermost RegistryBatch ends): under a lock
//   beside the hive file, the file is read again and only this program's changes are applied
//   to what it holds, so programs writing different values do not undo each other; only the
//   lines of what changed change (comments, blank lines and order stay as a person wrote
//   them); the file is replaced whole through a temporary file and a rename, so it is never
//   half written.
//   A change that cannot be saved is not kept in memory either, and its result code says so.
// - A hive file that cannot be written (read-only, as the machine hive usually is) refuses
//   every change with kRegAccessDenied; nothing else is disturbed.
// - A hive file with bad lines: each bad line is reported on standard error as
//   "<file>:<line>: <what>" and skipped, the rest is used. Before such a file would be
//   overwritten, it is kept aside as "<file>.broken-<date>-<time>" and that is reported too.
// - What other programs write becomes visible here at the next save of that hive, after
//   refreshHive() or after reloadRegistry().
// - Thread-safe: every call takes one lock.
#pragma once

#include "platform/RegistryTree.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Hive { LocalMachine, CurrentUser, ClassesRoot };

// Result codes, with the numbers Windows gives them.
inline constexpr int kRegOk = 0;
inline constexpr int kRegNotFound = 2;     // no such key or value
inline constexpr int kRegAccessDenied = 5; // the hive file may not be written (or read)
inline constexpr int kRegWriteFault = 29;  // the hive file could not be saved
inline constexpr int kRegBadName = 161;    // a name with a line break or NUL, or the root deleted

class RegKey {
public:
    // An existing key, or nullopt.
    static std::optional<RegKey> open(Hive hive, std::string_view path);
    // The key, created with every missing key above it when needed (and saved). nullopt,
    // with *result set when given, when it cannot be created.
    static std::optional<RegKey> create(Hive hive, std::string_view path, int* result = nullptr);
    // Deletes the key with all its sub-keys.
    static int deleteKey(Hive hive, std::string_view path);

    Hive hive() const { return hive_; }
    // The path in the case the keys were created with; "" for the root.
    std::string path() const;
    bool exists() const;

    // Paths relative to this key.
    std::optional<RegKey> openSubKey(std::string_view path) const;
    std::optional<RegKey> createSubKey(std::string_view path, int* result = nullptr) const;
    int deleteSubKey(std::string_view path) const;

    std::optional<std::string> readString(std::string_view name) const;
    std::optional<uint32_t> readDword(std::string_view name) const;
    std::optional<std::vector<uint8_t>> readBinary(std::string_view name) const;
    std::optional<RegType> valueType(std::string_view name) const;

    int writeString(std::string_view name, std::string_view text) const;
    int writeDword(std::string_view name, uint32_t value) const;
    int writeBinary(std::string_view name, const std::vector<uint8_t>& bytes) const;
    int deleteValue(std::string_view name) const;

    std::vector<std::string> subKeyNames() const; // sorted without regard to case
    std::vector<std::string> valueNames() const;  // in creation order

private:
    RegKey(Hive hive, std::vector<std::string> names) : hive_(hive), names_(std::move(names)) {}
    int writeValue(RegValue value) const;

    Hive hive_;
    std::vector<std::string> names_;
};

// While one lives, changes are kept in memory and saved when the outermost batch ends: a run
// of writes (saving all settings at exit) then costs one save per hive, not one per value.
// Changes refused at once (a read-only hive) are still refused at once.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch(); // finish() unless already called
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;
    // Ends this batch; the outermost one saves every hive. 0, or the first save's failure.
    int finish();

private:
    bool finished_ = false;
};

// The file that holds the hive, as the environment names it now.
std::string hiveFilePath(Hive hive);
// The file of the machine's classes, read under the classes hive.
std::string machineClassesFilePath();
// The hive's name in its file, e.g. "HKEY_CURRENT_USER".
const char* hiveName(Hive hive);
// Forgets every loaded hive, with any change a batch still holds back: the next use reads
// the files again, at the paths the environment then names. Tests call it after pointing
// the hives elsewhere.
void reloadRegistry();
// Reads the hive's file again at its next use, keeping this program's unsaved changes (a
// batch that still holds some leaves the hive as it is until it ends).
void refreshHive(Hive hive);

} // namespace platform
