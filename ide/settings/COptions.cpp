/*
 * Keeps the IDE's settings in the registry under two roots, one per hive, either of which the
 * constructor may replace from a branding library in the program folder. Every read and write goes
 * through KeyPath, which joins the hive's root with a section, and the read primitives fall back
 * to the caller's default whenever a key or value cannot be read. Load fills the public fields and
 * clamps the ranged ones. It then forms the toolkit, loader, board, debugger and debug-map records
 * through the Form helpers, picks the current toolkit and only then reads the keyword table named
 * after it. Save writes fields back inside one registry batch, skipping values whose stored form
 * already matches, and record lookups hand out copies found by exact name.
 */
#include "ide/settings/COptions.h"

#include "ide/settings/BrandingLibrary.h"
#include "ide/settings/PathHelpers.h"
#include "ide/settings/ProjectHost.h"
#include "ide/settings/RecordLists.h"
#include "ide/settings/ResultCodes.h"
#include "ide/settings/TextHelpers.h"
#include "platform/Registry.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ide {

namespace {

// Longest face name kept when a font is read; ReadFont cuts a longer stored name to this many
// characters.
constexpr std::size_t kMaxFaceName = 31;
// Number of numbered find-history values, Find1 to Find16, that Load reads and Save writes at
// most.
constexpr int kFindHistoryValues = 16;

// The editor's font when none is stored: 17-pixel fixed-pitch Courier.
LOGFONT builtInFont()
{
    LOGFONT f;
    // Nonzero, so WriteFont of this font stores all its values and not only Height.
    f.height = -17;
    f.weight = 400;
    f.outPrecision = 1;
    f.clipPrecision = 2;
    f.quality = 1;
    f.pitchAndFamily = 0x31;
    f.faceName = "Courier";
    return f;
}

// Everything before the last backslash, or an empty string when there is none: "A\\B\\C" gives
// "A\\B".
std::string beforeLastBackslash(const std::string& s)
{
    std::size_t pos = s.rfind('\\');
    return pos == std::string::npos ? std::string() : s.substr(0, pos);
}

// Everything after the last backslash, or the whole string when there is none:
// "Defaults\\Debuggers\\DefDebugger" gives "DefDebugger".
std::string afterLastBackslash(const std::string& s)
{
    std::size_t pos = s.rfind('\\');
    return pos == std::string::npos ? s : s.substr(pos + 1);
}

// NAME of a NAME=value entry; nullopt for an entry without "=", which matches nothing.
std::optional<std::string> entryName(const std::string& entry)
{
    std::size_t eq = entry.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    // For "PATH=/bin" this gives "PATH"; an entry "=x" gives an empty name.
    return entry.substr(0, eq);
}

// Copies the record of exactly that name into out (a freshly made record when none has it).
template <class Record>
bool findByName(const std::vector<Record>& records, const std::string& name, Record& out)
{
    // Linear search by exact, case-sensitive name; when two records share a name the first one
    // wins.
    auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.name == name; });
    out = it == records.end() ? Record() : *it;
    return it != records.end();
}

// Any hive other than Machine maps to the current user's hive.
platform::Hive platformHive(COptions::Hive hive)
{
    return hive == COptions::Hive::Machine ? platform::Hive::LocalMachine : platform::Hive::CurrentUser;
}

} // namespace

// Only one backslash is dropped on each side: ("SOFTWARE\\X\\", "\\Settings") gives
// "SOFTWARE\\X\\Settings", but a doubled separator keeps its second backslash.
std::string JoinRegistryPath(const std::string& path, const std::string& part)
{
    std::string head = path;
    if (!head.empty() && head.back() == '\\')
        head.pop_back();
    if (part.empty())
        return head;
    std::string tail = part.front() == '\\' ? part.substr(1) : part;
    // An empty head still gets the separator: ("", "Edit") gives "\\Edit".
    return head + "\\" + tail;
}

COptions::COptions(std::string folder) : programFolder(std::move(folder))
{
    // Each font starts as the built-in one, so a store that is never loaded still holds usable
    // fonts.
    Font = builtInFont();
    PrintFont = builtInFont();
    terminal.font = builtInFont();
    // Without a folder there is no branding library to ask, so the built-in roots declared in the
    // class stay.
    if (programFolder.empty())
        return;
    BrandingLibrary branding(programFolder);
    // Only a present, nonempty text replaces a root; an empty branding entry leaves the built-in
    // root in place.
    if (auto root = branding.Text("_HKLMRegKey@0"); root && !root->empty())
        machineRoot = *root;
    if (auto root = branding.Text("_HKCURegKey@0"); root && !root->empty())
        userRoot = *root;
}

COptions::~COptions() = default;

// --- registry primitives ----------------------------------------------------------------

std::string COptions::KeyPath(Hive hive, const std::string& section) const
{
    // Picks the root by hive and appends the section; an empty section gives the root itself.
    return JoinRegistryPath(hive == Hive::Machine ? machineRoot : userRoot, section);
}

bool COptions::OpenKey(Hive hive, const std::string& section) const
{
    // The key is only opened, not created, so a missing key reports false and is not made.
    return platform::RegKey::open(platformHive(hive), KeyPath(hive, section)).has_value();
}

std::string COptions::ReadString(Hive hive, const std::string& section, const std::string& valueName,
                                 const std::string& defaultValue) const
{
    auto key = platform::RegKey::open(platformHive(hive), KeyPath(hive, section));
    if (!key)
        return defaultValue;
    auto text = key->readString(valueName);
    // Stored text loses its trailing whitespace but a default does not, so a default comes back
    // exactly as given.
    return text ? TrimRight(*text) : defaultValue;
}

int COptions::ReadInt(Hive hive, const std::string& section, const std::string& valueName, int defaultValue) const
{
    auto key = platform::RegKey::open(platformHive(hive), KeyPath(hive, section));
    if (!key)
        return defaultValue;
    auto value = key->readDword(valueName);
    // A stored DWORD above INT_MAX comes back negative through the cast, which matches what
    // WriteInt stores for a negative int.
    return value ? static_cast<int>(*value) : defaultValue;
}

void COptions::WriteString(Hive hive, const std::string& section, const std::string& valueName, const std::string& text)
{
    // The value name may carry sub-keys, so it is joined onto the key path and split again at the
    // last backslash: section "" with "Defaults\\Debuggers\\DefDebugger" gives the key
    // root\\Defaults\\Debuggers and the value DefDebugger.
    std::string full = JoinRegistryPath(KeyPath(hive, section), valueName);
    std::string keyPath = beforeLastBackslash(full), name = afterLastBackslash(valueName);
    // A value that already holds the text is left alone, so that saving unchanged settings
    // does not rewrite a hive file (the machine hive of an installation above all).
    if (auto existing = platform::RegKey::open(platformHive(hive), keyPath); existing && existing->readString(name) == text)
        return;
    // If the key cannot be created, the value stays unwritten and nothing is reported to the
    // caller.
    if (auto key = platform::RegKey::create(platformHive(hive), keyPath))
        key->writeString(name, text);
}

void COptions::WriteInt(Hive hive, const std::string& section, const std::string& valueName, int value)
{
    std::string full = JoinRegistryPath(KeyPath(hive, section), valueName);
    std::string keyPath = beforeLastBackslash(full), name = afterLastBackslash(valueName);
    // The int is stored as its 32-bit pattern: -1 becomes 0xFFFFFFFF, and ReadInt turns it back
    // into -1.
    const auto dword = static_cast<uint32_t>(value);
    // The same skip-if-unchanged rule as WriteString, compared on the stored 32-bit value.
    if (auto existing = platform::RegKey::open(platformHive(hive), keyPath); existing && existing->readDword(name) == dword)
        return;
    if (auto key = platform::RegKey::create(platformHive(hive), keyPath))
        key->writeDword(name, dword);
}

std::vector<std::string> COptions::ReadSubKeyNames(Hive hive, const std::string& section) const
{
    auto key = platform::RegKey::open(platformHive(hive), KeyPath(hive, section));
    // An unreadable section gives an empty list, not an error.
    return key ? key->subKeyNames() : std::vector<std::string>();
}

std::vector<std::pair<std::string, std::string>> COptions::ReadStringValues(Hive hive, const std::string& section) const
{
    std::vector<std::pair<std::string, std::string>> values;
    auto key = platform::RegKey::open(platformHive(hive), KeyPath(hive, section));
    if (!key)
        return values;
    // Every string value is taken, however long; a value of another type is passed over
    // without ending the list.
    for (const std::string& name : key->valueNames())
        if (auto text = key->readString(name))
            values.emplace_back(name, *text);
    return values;
}

void COptions::ReadFont(const std::string& section, LOGFONT& font) const
{
    // A stored Height of 0, or no Height at all, means no font was saved, so the whole font, face
    // name included, reverts to the built-in one.
    int height = ReadInt(Hive::User, section, "Height", 0);
    if (height == 0) {
        font = builtInFont();
        return;
    }
    // Values missing beside a nonzero Height fall back one by one (weight 0, charSet 1, face
    // "System"); fields not read here keep what font already held.
    font.height = height;
    font.weight = ReadInt(Hive::User, section, "Weight", 0);
    font.italic = ReadInt(Hive::User, section, "Italic", 0);
    font.underline = ReadInt(Hive::User, section, "Underline", 0);
    font.pitchAndFamily = ReadInt(Hive::User, section, "PitchAndFamily", 0);
    font.charSet = ReadInt(Hive::User, section, "CharSet", 1);
    // The name is cut after reading, so a 40-character stored face name keeps its first 31
    // characters.
    font.faceName = ReadString(Hive::User, section, "FaceName", "System").substr(0, kMaxFaceName);
}

void COptions::ReadComm(const std::string& section, comm_settings& comm) const
{
    const Hive U = Hive::User;
    // Each value falls back on its own; a section with nothing stored gives port 0, 19200 baud, 8
    // data bits, and 0 for echo, flow, parity and stop.
    comm.port = ReadInt(U, section, "Port", 0);
    comm.baud = ReadInt(U, section, "Baud", 19200);
    comm.data = ReadInt(U, section, "Data", 8);
    comm.echo = ReadInt(U, section, "Echo", 0);
    comm.flow = ReadInt(U, section, "Flow", 0);
    comm.parity = ReadInt(U, section, "Parity", 0);
    comm.stop = ReadInt(U, section, "Stop", 0);
}

void COptions::WriteComm(const std::string& section, const comm_settings& comm)
{
    const Hive U = Hive::User;
    // Uses the same value names as ReadComm, so a link saved here reads back unchanged.
    WriteInt(U, section, "Port", comm.port);
    WriteInt(U, section, "Baud", comm.baud);
    WriteInt(U, section, "Data", comm.data);
    WriteInt(U, section, "Echo", comm.echo);
    WriteInt(U, section, "Flow", comm.flow);
    WriteInt(U, section, "Parity", comm.parity);
    WriteInt(U, section, "Stop", comm.stop);
}

void COptions::WriteFont(const std::string& section, const LOGFONT& font)
{
    // When Height is 0 only Height is written, which ReadFont reads as no saved font; the other
    // stored values stay as they were.
    WriteInt(Hive::User, section, "Height", font.height);
    if (font.height == 0)
        return;
    WriteInt(Hive::User, section, "Weight", font.weight);
    WriteInt(Hive::User, section, "Italic", font.italic);
    WriteInt(Hive::User, section, "Underline", font.underline);
    WriteInt(Hive::User, section, "PitchAndFamily", font.pitchAndFamily);
    WriteInt(Hive::User, section, "CharSet", font.charSet);
    WriteString(Hive::User, section, "FaceName", font.faceName);
}

void COptions::ReadEnvironment(Hive hive, const std::string& section, const std::vector<std::string>& defaults,
                               std::vector<std::string>& out) const
{
    // The list is rebuilt from scratch on each call.
    out.clear();
    // The registry's own entries come first as NAME=text, with the name trimmed before the "=" and
    // the whole entry trimmed at its end: "PATH " with "/bin  " gives "PATH=/bin".
    for (const auto& [name, text] : ReadStringValues(hive, JoinRegistryPath(section, "Environment")))
        out.push_back(TrimRight(TrimRight(name) + "=" + text));
    // Only the registry's entries count as overrides; defaults appended later are not compared
    // with each other, so a default listed twice is kept twice.
    std::size_t own = out.size();
    for (const std::string& entry : defaults) {
        auto name = entryName(entry);
        // A default without "=" has no name to compare, so it is dropped.
        if (!name)
            continue;
        // Names compare without case, so a stored "path" hides a default "PATH=/usr/bin".
        bool overridden = std::any_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(own), [&](const std::string& e) {
            auto n = entryName(e);
            return n && platform::equalsNoCase(*n, *name);
        });
        if (!overridden)
            out.push_back(entry);
    }
}

// --- load and save ------------------------------------------------------------------------

void COptions::Load()
{
    const Hive U = Hive::User, M = Hive::Machine;

    // Values the pages allow only within a range are clamped here, so that a hand-edited
    // or damaged registry cannot hand the editor or the download an impossible value.
    MRUCount = std::clamp(ReadInt(U, "Settings", "MRUCount", 4), 0, 15);
    SaveBeforeToolkit = ReadInt(U, "Settings", "SaveBeforeToolkit", 1);
    ShowTooltips = ReadInt(U, "Settings", "ShowTooltips", 1);
    ShowStartupDialog = ReadInt(U, "Settings", "ShowStartupDialog", 1);
    GotoFirstError = ReadInt(U, "Settings", "GotoFirstError", 1);
    ReplaceTabsWithSpaces = ReadInt(U, "Settings", "ReplaceTabsWithSpaces", 0);

    // These come from the machine hive, so they hold the kit's values shared by every user.
    DefDebugger = ReadString(M, "Defaults\\Debuggers", "DefDebugger", "");
    RootDir = ReadString(M, "", "RootDir", "");
    // Every trailing separator is stripped, so "C:\\Kit\\\\" becomes "C:\\Kit".
    while (!RootDir.empty() && (RootDir.back() == '\\' || RootDir.back() == '/'))
        RootDir.pop_back();
    // An installed kit may be moved anywhere: without a stored root, the kit's root is the
    // folder above the program's folder, where the kit's other folders lie.
    if (RootDir.empty() && !programFolder.empty())
        RootDir = GetProgramSubfolder(programFolder, "");
    GlobalFileTypes = ReadString(M, "", "GlobalFileTypes", "");

    buildEnabled = ReadInt(U, "Settings", "buildEnabled", 1);
    loaderEnabled = ReadInt(U, "Settings", "loaderEnabled", 0);
    runEnabled = ReadInt(U, "Settings", "runEnabled", 0);
    debuggerEnabled = ReadInt(U, "Settings", "debuggerEnabled", 0);
    postBuildAlwaysExecute = ReadString(U, "Settings", "postBuildAlwaysExecute", "no");
    // A stored TabWidth of 0 becomes 1, and 32 becomes 15.
    TabWidth = std::clamp(ReadInt(U, "Edit", "TabWidth", 4), 1, 15);
    AutoWrap = ReadInt(U, "Edit", "AutoWrap", 0);
    ReadFont("Font", Font);
    ReadFont("PrintFont", PrintFont);
    // The field's current value is the default, so a missing value keeps what MatchCase held
    // before Load; any nonzero stored value becomes 1.
    MatchCase = ReadInt(U, "Search", "MatchCase", MatchCase) != 0;
    WholeWord = ReadInt(U, "Search", "WholeWord", WholeWord) != 0;
    findHistory.clear();
    // Empty or missing slots are skipped and the gaps close up: with only Find1 and Find3 set, the
    // history has two entries.
    for (int i = 1; i <= kFindHistoryValues; ++i) {
        std::string text = ReadString(U, "Search", "Find" + std::to_string(i), "");
        if (!text.empty())
            findHistory.push_back(text);
    }
    OpenDocumentMaximized = ReadInt(U, "Settings", "OpenDocumentMaximized", 1);

    // Order matters here: user toolkits are formed against the defaults, and the current toolkit
    // is then chosen from the user names just formed.
    FormDefaultToolkits(*this, defaultToolkitNames, defaultToolkits);
    FormUserToolkits(*this, defaultToolkitNames, defaultToolkits, userToolkitNames, userToolkits);
    if (!userToolkitNames.empty()) {
        // The kit names the toolkit new projects start with; without it (or when no user
        // toolkit has that name) the first one stands.
        const std::string kitDefault = ReadString(M, "Defaults\\Toolkits", "DefToolkit", "");
        const bool known = std::find(userToolkitNames.begin(), userToolkitNames.end(), kitDefault) != userToolkitNames.end();
        // A stored user choice wins. Otherwise the kit's DefToolkit is used if it names a user
        // toolkit, else the first user toolkit. With no user toolkits, buildToolkit keeps its
        // previous value.
        buildToolkit = ReadString(U, "Settings", "buildToolkit", known ? kitDefault : userToolkitNames.front());
    }

    FormDefaultLoaders(*this, defaultLoaderNames, defaultLoaders);
    FormUserLoaders(*this, defaultLoaderNames, defaultLoaders, userLoaderNames, userLoaders);
    FormDefaultBoards(*this, defaultBoardNames, defaultBoardDescriptions);
    FormUserBoards(*this, defaultBoardNames, defaultBoardDescriptions, userBoardNames, userBoardDescriptions);

    comm_settings& t = terminal.comm;
    ReadComm("Terminal Settings", t);
    terminal.LogToFile = ReadInt(U, "Terminal Settings", "LogToFile", 0);
    terminal.LogFile = ReadString(U, "Terminal Settings", "LogFile", "");
    // Only a stored 1 selects encoding 1; any other value gives 0.
    terminal.encoding = ReadInt(U, "Terminal Settings", "Encoding", 0) == 1 ? 1 : 0;
    ReadFont("Terminal Settings\\Font", terminal.font);

    ReadComm("Loader Settings", loaderComm);

    startFromMain = ReadInt(U, "Debugger Settings", "startFromMain", startFromMain);
    FormDebuggers(*this, debuggerNames, debuggers);
    FormDebugMaps(*this, debugMapNames, debugMaps);

    loader = ReadString(U, "Settings", "loader", "");
    // A stored 5 becomes 10, 100 becomes 50, and a missing value gives 20.
    iterpacketDelay = std::clamp(ReadInt(U, "Settings", "iterpacketDelay", 20), 10, 50);
    debugger = ReadString(U, "Settings", "debugger", "");
    boardType = ReadString(U, "Settings", "boardType", "");

    // This runs last because the table is named after the current toolkit, which is looked up
    // among the userToolkits formed above.
    LoadKeywordTable();
}

void COptions::Save()
{
    const Hive U = Hive::User, M = Hive::Machine;
    // One save per hive instead of one per value; a machine hive the user may not write
    // refuses its values without holding back the user's.
    platform::RegistryBatch batch;

    // Only the upper bound is applied again before writing; a negative MRUCount is written as it
    // is and becomes 0 on the next Load.
    MRUCount = std::min(MRUCount, 15);
    WriteInt(U, "Settings", "MRUCount", MRUCount);
    WriteInt(U, "Settings", "SaveBeforeToolkit", SaveBeforeToolkit);
    WriteInt(U, "Settings", "ShowTooltips", ShowTooltips);
    WriteInt(U, "Settings", "ShowStartupDialog", ShowStartupDialog);
    WriteInt(U, "Settings", "GotoFirstError", GotoFirstError);
    WriteInt(U, "Settings", "ReplaceTabsWithSpaces", ReplaceTabsWithSpaces);

    // These go to the machine hive, where a refused write drops the value without stopping the
    // rest of Save.
    WriteString(M, "", "GlobalFileTypes", GlobalFileTypes);
    // The sub-key travels in the value name and WriteString splits it off, so this lands as
    // DefDebugger under root\\Defaults\\Debuggers.
    WriteString(M, "", "Defaults\\Debuggers\\DefDebugger", DefDebugger);
    // Names and records are paired by index, up to the length of the shorter list.
    for (std::size_t i = 0; i < debuggers.size() && i < debuggerNames.size(); ++i) {
        std::string key = JoinRegistryPath("Defaults\\Debuggers", debuggerNames[i]);
        WriteInt(M, key, "DefSymInterrupts", debuggers[i].DefSymInterrupts);
        WriteInt(M, key, "DefSymTimers", debuggers[i].DefSymTimers);
        WriteInt(M, key, "DefSymPorts", debuggers[i].DefSymPorts);
        WriteInt(M, key, "DefSymHardware", debuggers[i].DefSymHardware);
    }

    WriteInt(U, "Settings", "buildEnabled", buildEnabled);
    WriteInt(U, "Settings", "loaderEnabled", loaderEnabled);
    WriteInt(U, "Settings", "runEnabled", runEnabled);
    WriteInt(U, "Settings", "debuggerEnabled", debuggerEnabled);
    WriteString(U, "Settings", "postBuildAlwaysExecute", postBuildAlwaysExecute);
    WriteInt(U, "Edit", "TabWidth", TabWidth);
    // An editor font is written only when its flag is exactly 1, so a stored font is not replaced
    // by one the user never set.
    if (fontChanged == 1)
        WriteFont("Font", Font);
    if (printFontChanged == 1)
        WriteFont("PrintFont", PrintFont);
    WriteInt(U, "Settings", "OpenDocumentMaximized", OpenDocumentMaximized);
    WriteInt(U, "Search", "MatchCase", MatchCase);
    WriteInt(U, "Search", "WholeWord", WholeWord);
    // At most 16 entries are written, the newest as Find1.
    for (std::size_t i = 0; i < findHistory.size() && i < kFindHistoryValues; ++i)
        WriteString(U, "Search", "Find" + std::to_string(i + 1), findHistory[i]);

    const comm_settings& t = terminal.comm;
    WriteComm("Terminal Settings", t);
    WriteInt(U, "Terminal Settings", "LogToFile", terminal.LogToFile);
    WriteString(U, "Terminal Settings", "LogFile", terminal.LogFile);
    WriteInt(U, "Terminal Settings", "Encoding", terminal.encoding);
    // Unlike the two editor fonts, the terminal flag is tested only for truth.
    if (terminal.fontChanged)
        WriteFont("Terminal Settings\\Font", terminal.font);

    WriteComm("Loader Settings", loaderComm);
    for (std::size_t i = 0; i < userLoaders.size() && i < userLoaderNames.size(); ++i) {
        std::string key = JoinRegistryPath("Loaders", userLoaderNames[i]);
        const LoaderOptions& r = userLoaders[i];
        WriteString(U, key, "loaderRunCmdStr", r.loaderRunCmdStr);
        WriteString(U, key, "loaderCommandLine", r.loaderCommandLine);
        WriteString(U, key, "loaderLib", r.loaderLib);
        WriteString(U, key, "loaderPrefix", r.loaderPrefix);
        WriteString(U, key, "loaderType", r.loaderType);
    }

    WriteInt(U, "Debugger Settings", "startFromMain", startFromMain);
    WriteString(U, "Settings", "loader", loader);
    WriteString(U, "Settings", "boardType", boardType);
    WriteInt(U, "Settings", "iterpacketDelay", iterpacketDelay);
}

// --- records --------------------------------------------------------------------------------

void COptions::SetProjectToolkitSource(ProjectToolkitSource source)
{
    // The source is called at each lookup of the current toolkit, so the lookup follows project
    // changes without further calls.
    projectToolkit = std::move(source);
}

void COptions::GetCurrentToolkit(CBuildToolkitOptions& out) const
{
    // With no source set the name is empty; when no user toolkit matches, out is a default-made
    // record.
    std::string name = projectToolkit ? projectToolkit() : std::string();
    findByName(userToolkits, name, out);
}

void COptions::GetToolkit(const std::string& name, CBuildToolkitOptions& out) const
{
    // An empty name means the current project's toolkit, not the stored buildToolkit.
    if (name.empty()) {
        GetCurrentToolkit(out);
        return;
    }
    findByName(userToolkits, name, out);
}

std::string COptions::GetDefaultOutputExtension() const
{
    // A project without a matching toolkit gets the default record's extension.
    CBuildToolkitOptions current;
    GetCurrentToolkit(current);
    return current.outputExtension;
}

void COptions::GetToolkitNames(std::vector<std::string>& outNames, std::string& outCurrent) const
{
    // These are copies, so callers can edit the lists without touching the store.
    outNames = userToolkitNames;
    outCurrent = buildToolkit;
}

void COptions::GetToolkits(std::vector<CBuildToolkitOptions>& outRecords, std::string& outCurrent) const
{
    outRecords = userToolkits;
    outCurrent = buildToolkit;
}

void COptions::SetCurrentToolkitName(const std::string& name)
{
    // Only the field is set; nothing is written to the registry here.
    buildToolkit = name;
}

void COptions::GetLoaderNames(std::vector<std::string>& outNames, std::string& outSelected) const
{
    outNames = userLoaderNames;
    outSelected = loader;
}

void COptions::GetLoaders(std::string& outSelected, std::vector<std::string>& outNames,
                          std::vector<LoaderOptions>& outRecords) const
{
    outSelected = loader;
    outNames = userLoaderNames;
    outRecords = userLoaders;
}

void COptions::SetLoaders(const std::string& selected, const std::vector<std::string>& names,
                          const std::vector<LoaderOptions>& records)
{
    // All three are replaced together so that names and records stay paired by index; Save writes
    // each record under Loaders\\<name>.
    loader = selected;
    userLoaderNames = names;
    userLoaders = records;
}

int COptions::FindLoader(const std::string& name, LoaderOptions& out) const
{
    // On a miss, out is also reset to a default record.
    if (!findByName(userLoaders, name, out))
        return 2100;
    // The loader port's serial settings are shared by all loaders and are copied into each record
    // found, replacing what the record held.
    out.comm = loaderComm;
    return 0;
}

int COptions::GetLoader(CIdeLoader*& outObject) const
{
    outObject = nullptr;
    // With no loader selected, no object is made and out stays null.
    if (loader.empty())
        return 2101;
    return MakeLoaderByName(*this, loader, outObject);
}

void COptions::GetDebuggerNames(std::vector<std::string>& outNames, std::string& outChoice) const
{
    outNames = debuggerNames;
    outChoice = debugger;
}

int COptions::FindDebugger(const std::string& name, DebuggerOptions& out) const
{
    // Returns kRecordNotFound when no debugger has exactly that name; out then holds a default
    // record.
    return findByName(debuggers, name, out) ? 0 : kRecordNotFound;
}

int COptions::FindDebugMap(const std::string& name, DebugMapOptions& out) const
{
    return findByName(debugMaps, name, out) ? 0 : kRecordNotFound;
}

std::string COptions::GetDefaultDebuggerName() const
{
    return DefDebugger;
}

// --- find history, last folder, keyword table ----------------------------------------------

void COptions::GetFindHistory(std::vector<std::string>& out) const
{
    out = findHistory;
}

void COptions::AddFindHistory(const std::string& text)
{
    // Repeating the newest text adds nothing, but an older duplicate is not removed: searching
    // "a", "b", "a" gives a, b, a.
    if (findHistory.empty() || findHistory.front() != text)
        findHistory.insert(findHistory.begin(), text);
}

std::string COptions::GetLastSearchText() const
{
    return findHistory.empty() ? std::string() : findHistory.front();
}

std::string COptions::GetLastProjectDirectory() const
{
    // Read on each call rather than kept in a field, so Load and Save never touch this value.
    return ReadString(Hive::User, "Settings", "lastProjectDirectory", "");
}

void COptions::SetLastProjectDirectory(const std::string& path)
{
    WriteString(Hive::User, "Settings", "lastProjectDirectory", path);
}

void COptions::LoadKeywordTable()
{
    CBuildToolkitOptions current;
    GetCurrentToolkit(current);
    if (current.name.empty() || programFolder.empty())
        return;
    std::string path = GetProgramSubfolder(programFolder, "tables") + "/" + current.name + ".tbl";
    // A file that cannot be read also leaves the held table in place.
    if (auto table = KeywordTable::ReadFile(path))
        SetKeywordTable(std::move(table));
}

void COptions::SetKeywordTable(std::unique_ptr<KeywordTable> table)
{
    // The previous table is destroyed here, so a pointer taken from GetKeywordTable before this
    // call no longer points to a live table.
    keywordTable = std::move(table);
}

} // namespace ide
