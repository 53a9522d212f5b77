/*
 * Builds the settings store's record lists from registry keys read through COptions. Each Form
 * function fills a names vector and a records or descriptions vector that match it index for
 * index, reading each record from the key of its name. The machine lists are formed first. The
 * user toolkit, loader and board lists then take those default names and records as input, add
 * user-only sub-key names, and start each user record from the default at the same index, so the
 * user hive overrides only the values it holds. Debuggers and debug maps have machine lists only.
 */
#include "ide/settings/RecordLists.h"

#include "ide/settings/TextHelpers.h"
#include "platform/StringHelpers.h"

namespace ide {

using Hive = COptions::Hive;

namespace {

const char* const kDefaultToolkits = "Defaults\\Toolkits";
const char* const kDefaultLoaders = "Defaults\\Loaders";
const char* const kDefaultBoards = "Defaults\\Boards";
const char* const kDebuggers = "Defaults\\Debuggers";
const char* const kDebugMaps = "Defaults\\Debug Map Support";
const char* const kUserToolkits = "Toolkits";
const char* const kUserLoaders = "Loaders";
const char* const kUserBoards = "Boards";

// Appends to names every sub-key of the user key that no name of it equals without regard
// to case; compareTrimmed trims a sub-key name before the comparison.
void appendUserNames(const COptions& options, const std::string& userKey, std::vector<std::string>& names,
                     bool compareTrimmed)
{
    // Only the first defaultCount names, the defaults, are compared, so a user sub-key is never
    // checked against another user sub-key added before it. The untrimmed sub-key is what gets
    // added: with default "Eval" and compareTrimmed, user sub-keys "EVAL " and "Proto " add only
    // "Proto ".
    std::size_t defaultCount = names.size();
    for (const std::string& sub : options.ReadSubKeyNames(Hive::User, userKey)) {
        std::string compared = compareTrimmed ? TrimRight(sub) : sub;
        bool known = false;
        for (std::size_t i = 0; i < defaultCount && !known; ++i)
            known = platform::equalsNoCase(names[i], compared);
        if (!known)
            names.push_back(sub);
    }
}

// Reads every value of a toolkit key, each with the record's current value as its default.
void readToolkit(const COptions& options, Hive hive, const std::string& key, CBuildToolkitOptions& r)
{
    // Each read passes the field's present value as its default, so a value missing from the key
    // leaves the field as it was. For a user toolkit that is the value copied from the default
    // record; for a machine toolkit it is the fresh record's value.
    auto text = [&](const char* name, std::string& field) { field = options.ReadString(hive, key, name, field); };
    auto flag = [&](const char* name, int& field) { field = options.ReadInt(hive, key, name, field); };
    text("toolkitFileTypes", r.toolkitFileTypes);
    text("toolkitDir", r.toolkitDir);
    text("compileCommand", r.compileCommand);
    text("linkCommand", r.linkCommand);
    text("linkExtensions", r.linkExtensions);
    text("objExtension", r.objExtension);
    text("asmCommand", r.asmCommand);
    text("outputCommand", r.outputCommand);
    text("outputExtension", r.outputExtension);
    text("preBuildCommand", r.preBuildCommand);
    text("postBuildCommand", r.postBuildCommand);
    text("postBuildAlwaysExecute", r.postBuildAlwaysExecute);
    text("asmType", r.asmType);
    text("asmExtension", r.asmExtension);
    text("debugMapSupport", r.debugMapSupport);
    text("examplesPath", r.examplesPath);
    flag("toolkit16bit", r.toolkit16bit);
    flag("toolkitUNIX", r.toolkitUNIX);
    flag("toolkit83Path", r.toolkit83Path);
}

// Passes the name, every text field and each environment entry through TrimRight; the three int
// flags are left as read.
void trimToolkitTexts(CBuildToolkitOptions& r)
{
    for (std::string* s : {&r.toolkitFileTypes, &r.name, &r.toolkitDir, &r.preBuildCommand, &r.compileCommand,
                           &r.linkCommand, &r.asmCommand, &r.outputCommand, &r.postBuildCommand,
                           &r.postBuildAlwaysExecute, &r.linkExtensions, &r.objExtension, &r.outputExtension,
                           &r.debugMapSupport, &r.asmType, &r.asmExtension, &r.examplesPath})
        *s = TrimRight(*s);
    for (std::string& entry : r.Environment)
        entry = TrimRight(entry);
}

void readLoader(const COptions& options, Hive hive, const std::string& key, LoaderOptions& r)
{
    r.loaderLib = options.ReadString(hive, key, "loaderLib", r.loaderLib);
    r.loaderPrefix = options.ReadString(hive, key, "loaderPrefix", r.loaderPrefix);
    r.loaderType = options.ReadString(hive, key, "loaderType", r.loaderType);
    r.loaderCommandLine = options.ReadString(hive, key, "loaderCommandLine", r.loaderCommandLine);
}

// The trimmed names are the ones later joined into the record keys.
std::vector<std::string> trimmedNames(const COptions& options, const char* machineKey)
{
    std::vector<std::string> names = options.ReadSubKeyNames(Hive::Machine, machineKey);
    for (std::string& n : names)
        n = TrimRight(n);
    return names;
}

} // namespace

void FormDefaultToolkits(const COptions& options, std::vector<std::string>& names,
                         std::vector<CBuildToolkitOptions>& records)
{
    // Machine toolkit names are kept as stored, and neither the names nor the record texts are
    // trimmed here, unlike the machine loader, board, debugger and debug map lists.
    names = options.ReadSubKeyNames(Hive::Machine, kDefaultToolkits);
    // Fresh records drop anything left from an earlier call and keep records the same length as
    // names.
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        CBuildToolkitOptions& r = records[i];
        r.name = names[i];
        r.toolkit83Path = 0; // a machine toolkit needs short paths only when it says so
        std::string key = JoinRegistryPath(kDefaultToolkits, names[i]);
        readToolkit(options, Hive::Machine, key, r);
        // Machine environment entries are read with no defaults.
        options.ReadEnvironment(Hive::Machine, key, {}, r.Environment);
    }
}

void FormUserToolkits(const COptions& options, const std::vector<std::string>& defaultNames,
                      const std::vector<CBuildToolkitOptions>& defaultRecords, std::vector<std::string>& names,
                      std::vector<CBuildToolkitOptions>& records)
{
    // Starting from the default names keeps index i of names and defaultRecords on the same
    // toolkit, which the copy below needs; defaultRecords must match defaultNames index for index.
    names = defaultNames;
    appendUserNames(options, kUserToolkits, names, false);
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        CBuildToolkitOptions& r = records[i];
        // A user-only name, past the defaults, starts from a fresh record instead.
        if (i < defaultRecords.size())
            r = defaultRecords[i];
        r.name = names[i];
        std::string key = JoinRegistryPath(kUserToolkits, names[i]);
        readToolkit(options, Hive::User, key, r);
        // The environment read so far becomes the default; it is copied so that the defaults stay
        // apart from the vector being written.
        std::vector<std::string> defaults = r.Environment;
        options.ReadEnvironment(Hive::User, key, defaults, r.Environment);
        // Trimming changes r.name but not names[i], so names keep the spelling used for the
        // registry key.
        trimToolkitTexts(r);
    }
}

void FormDefaultLoaders(const COptions& options, std::vector<std::string>& names, std::vector<LoaderOptions>& records)
{
    names = trimmedNames(options, kDefaultLoaders);
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        records[i].name = names[i];
        readLoader(options, Hive::Machine, JoinRegistryPath(kDefaultLoaders, names[i]), records[i]);
    }
}

void FormUserLoaders(const COptions& options, const std::vector<std::string>& defaultNames,
                     const std::vector<LoaderOptions>& defaultRecords, std::vector<std::string>& names,
                     std::vector<LoaderOptions>& records)
{
    names = defaultNames;
    appendUserNames(options, kUserLoaders, names, false);
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        LoaderOptions& r = records[i];
        if (i < defaultRecords.size())
            r = defaultRecords[i];
        r.name = names[i];
        std::string key = JoinRegistryPath(kUserLoaders, names[i]);
        readLoader(options, Hive::User, key, r);
        // Only the user key supplies loaderRunCmdStr; readLoader does not read it, so a default
        // name starts from the value its default record holds.
        r.loaderRunCmdStr = options.ReadString(Hive::User, key, "loaderRunCmdStr", r.loaderRunCmdStr);
        for (std::string* s : {&r.name, &r.loaderLib, &r.loaderPrefix, &r.loaderType, &r.loaderCommandLine,
                               &r.loaderRunCmdStr})
            *s = TrimRight(*s);
    }
}

void FormDefaultBoards(const COptions& options, std::vector<std::string>& names, std::vector<std::string>& descriptions)
{
    names = trimmedNames(options, kDefaultBoards);
    descriptions.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i)
        descriptions[i] = TrimRight(
            options.ReadString(Hive::Machine, JoinRegistryPath(kDefaultBoards, names[i]), "description", names[i]));
}

void FormUserBoards(const COptions& options, const std::vector<std::string>& defaultNames,
                    const std::vector<std::string>& defaultDescriptions, std::vector<std::string>& names,
                    std::vector<std::string>& descriptions)
{
    names = defaultNames;
    appendUserNames(options, kUserBoards, names, true);
    descriptions.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A user board starts from the default description at the same index, and a user-only
        // board starts from an empty string, before the user key's description overrides it.
        std::string start = i < defaultDescriptions.size() ? defaultDescriptions[i] : std::string();
        descriptions[i] =
            TrimRight(options.ReadString(Hive::User, JoinRegistryPath(kUserBoards, names[i]), "description", start));
    }
}

void FormDebuggers(const COptions& options, std::vector<std::string>& names, std::vector<DebuggerOptions>& records)
{
    names = trimmedNames(options, kDebuggers);
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        DebuggerOptions& r = records[i];
        std::string key = JoinRegistryPath(kDebuggers, names[i]);
        r.name = names[i];
        // Debuggers are read from the machine hive only, with literal defaults rather than record
        // values: empty texts, 0 for the simulator and comm-options flags, 1 for each DefSym flag.
        r.debuggerLib = options.ReadString(Hive::Machine, key, "debuggerLib", "");
        r.debuggerPrefix = options.ReadString(Hive::Machine, key, "debuggerPrefix", "");
        r.targetBoard = options.ReadString(Hive::Machine, key, "targetBoard", "");
        r.isSimulator = options.ReadInt(Hive::Machine, key, "isSimulator", 0);
        r.canModifyCommOptions = options.ReadInt(Hive::Machine, key, "canModifyCommOptions", 0);
        r.DefSymInterrupts = options.ReadInt(Hive::Machine, key, "DefSymInterrupts", 1);
        r.DefSymTimers = options.ReadInt(Hive::Machine, key, "DefSymTimers", 1);
        r.DefSymPorts = options.ReadInt(Hive::Machine, key, "DefSymPorts", 1);
        r.DefSymHardware = options.ReadInt(Hive::Machine, key, "DefSymHardware", 1);
    }
}

void FormDebugMaps(const COptions& options, std::vector<std::string>& names, std::vector<DebugMapOptions>& records)
{
    names = trimmedNames(options, kDebugMaps);
    records.assign(names.size(), {});
    for (std::size_t i = 0; i < names.size(); ++i) {
        DebugMapOptions& r = records[i];
        std::string key = JoinRegistryPath(kDebugMaps, names[i]);
        r.name = names[i];
        // Any value missing from the key reads as empty.
        r.description = options.ReadString(Hive::Machine, key, "description", "");
        r.debugMapLib = options.ReadString(Hive::Machine, key, "debugMapLib", "");
        r.debugMapPrefix = options.ReadString(Hive::Machine, key, "debugMapPrefix", "");
    }
}

} // namespace ide
