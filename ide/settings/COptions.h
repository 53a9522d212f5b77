// The one settings store of `ide`: global options, serial settings of the terminal and the
// loader port, fonts, find history, the toolkit, loader, debugger, board and debug-map
// records, and the keyword table of the current toolkit. Loaded once from the registry
// (machine-wide defaults under the machine root, the user's settings under the user root)
// and saved at exit; records are handed out as copies.
#pragma once

#include "ide/settings/CBuildToolkitOptions.h"
#include "ide/settings/DebugMapOptions.h"
#include "ide/settings/DebuggerOptions.h"
#include "ide/settings/KeywordTable.h"
#include "ide/settings/LOGFONT.h"
#include "ide/settings/LoaderOptions.h"
#include "ide/settings/TerminalSettings.h"
#include "platform/comms/comm_settings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ide {

class CIdeLoader;

// path + "\" + part, one trailing backslash of path and one leading backslash of part
// dropped first; an empty part gives path without its trailing backslash.
std::string JoinRegistryPath(const std::string& path, const std::string& part);

class COptions {
public:
    enum class Hive { Machine, User };

    // Tells the store the toolkit name of the current project ("" when there is none).
    using ProjectToolkitSource = std::function<std::string()>;

    // Sets the initial values and the built-in roots; a branding library "ideext" in
    // programFolder may replace either root. programFolder also locates the keyword tables
    // (in "tables" beside it); with an empty folder there is neither.
    explicit COptions(std::string programFolder = {});
    virtual ~COptions();
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    void Load();
    void Save();

    // Registry primitives. A section is a key path below the hive's root ("" is the root
    // itself). Reading gives the default when the key or value cannot be read; writing
    // fails silently (users may not write the machine hive). A written value name may
    // carry sub-keys: "Defaults\\Debuggers\\DefDebugger".
    bool OpenKey(Hive hive, const std::string& section) const; // the key exists
    std::string ReadString(Hive hive, const std::string& section, const std::string& valueName,
                           const std::string& defaultValue) const;
    int ReadInt(Hive hive, const std::string& section, const std::string& valueName, int defaultValue) const;
    void WriteString(Hive hive, const std::string& section, const std::string& valueName, const std::string& text);
    void WriteInt(Hive hive, const std::string& section, const std::string& valueName, int value);
    // Names of the sub-keys of a section, in registry order; of string values likewise
    // (name and text, untrimmed).
    std::vector<std::string> ReadSubKeyNames(Hive hive, const std::string& section) const;
    std::vector<std::pair<std::string, std::string>> ReadStringValues(Hive hive, const std::string& section) const;
    void ReadFont(const std::string& section, LOGFONT& font) const;  // user hive
    void WriteFont(const std::string& section, const LOGFONT& font); // user hive
    // The seven values of a serial link under a user section (terminal, loader).
    void ReadComm(const std::string& section, comm_settings& comm) const;
    void WriteComm(const std::string& section, const comm_settings& comm);
    // The environment list of a toolkit key ("<section>\\Environment"): its own entries
    // in registry order, then the defaults whose NAME it does not set.
    void ReadEnvironment(Hive hive, const std::string& section, const std::vector<std::string>& defaults,
                         std::vector<std::string>& out) const;

    // Toolkits.
    void SetProjectToolkitSource(ProjectToolkitSource source);
    void GetCurrentToolkit(CBuildToolkitOptions& out) const;
    void GetToolkit(const std::string& name, CBuildToolkitOptions& out) const;
    std::string GetDefaultOutputExtension() const;
    void GetToolkitNames(std::vector<std::string>& outNames, std::string& outCurrent) const;
    void GetToolkits(std::vector<CBuildToolkitOptions>& outRecords, std::string& outCurrent) const;
    void SetCurrentToolkitName(const std::string& name);

    // Loaders. FindLoader gives 0, or 2100 when no user loader has that name; the record
    // carries loaderComm.
    void GetLoaderNames(std::vector<std::string>& outNames, std::string& outSelected) const;
    void GetLoaders(std::string& outSelected, std::vector<std::string>& outNames,
                    std::vector<LoaderOptions>& outRecords) const;
    void SetLoaders(const std::string& selected, const std::vector<std::string>& names,
                    const std::vector<LoaderOptions>& records);
    int FindLoader(const std::string& name, LoaderOptions& out) const;
    // A new loader object of the selected loader, owned (and deleted) by the caller: 0, 2101
    // (no loader selected), 2100 (no such loader) or 2111 (it cannot be set up); out is null
    // unless 0.
    int GetLoader(CIdeLoader*& outObject) const;

    // Debuggers and debug maps: 0, or 1160 when no record has that name.
    void GetDebuggerNames(std::vector<std::string>& outNames, std::string& outChoice) const;
    int FindDebugger(const std::string& name, DebuggerOptions& out) const;
    int FindDebugMap(const std::string& name, DebugMapOptions& out) const;
    std::string GetDefaultDebuggerName() const;

    // Find history, newest first.
    void GetFindHistory(std::vector<std::string>& out) const;
    void AddFindHistory(const std::string& text);
    std::string GetLastSearchText() const;

    // Read from and written to the registry at each call.
    std::string GetLastProjectDirectory() const;
    void SetLastProjectDirectory(const std::string& path);

    // Reads "tables/<current toolkit>.tbl" beside the program's folder; the held table
    // stays when there is no current toolkit or no such file.
    void LoadKeywordTable();
    void SetKeywordTable(std::unique_ptr<KeywordTable> table);
    const KeywordTable* GetKeywordTable() const { return keywordTable.get(); }

    std::string GetPostBuildAlwaysExecute() const { return postBuildAlwaysExecute; }
    const std::string& GetProgramFolder() const { return programFolder; }

    // Global options.
    int MRUCount = 4;              // 0-15
    int SaveBeforeToolkit = 1;
    int ShowTooltips = 1;
    int ShowStartupDialog = 1;
    int GotoFirstError = 1;
    int ReplaceTabsWithSpaces = 0;
    std::string RootDir;           // installation root, no trailing separator
    std::string GlobalFileTypes;
    int TabWidth = 4;              // 1-15
    int AutoWrap = 0;              // read, never written
    LOGFONT Font;
    unsigned char fontChanged = 0;
    LOGFONT PrintFont;
    unsigned char printFontChanged = 0;
    TerminalSettings terminal;
    comm_settings loaderComm;
    int buildEnabled = 1;
    int loaderEnabled = 0;
    int runEnabled = 0;
    int debuggerEnabled = 0;
    std::string postBuildAlwaysExecute = "no";
    std::string buildToolkit;      // current (default) toolkit
    std::string loader;            // selected default loader
    std::string debugger;
    std::string boardType;
    int iterpacketDelay = 20;      // milliseconds, 10-50

    std::vector<std::string> userToolkitNames;
    std::vector<CBuildToolkitOptions> userToolkits;
    std::vector<std::string> defaultToolkitNames;
    std::vector<CBuildToolkitOptions> defaultToolkits;
    std::vector<std::string> defaultLoaderNames;
    std::vector<LoaderOptions> defaultLoaders;
    std::vector<std::string> userLoaderNames;
    std::vector<LoaderOptions> userLoaders;

    std::vector<std::string> findHistory;
    unsigned char MatchCase = 0;
    unsigned char WholeWord = 0;
    unsigned char searchForward = 1;  // not stored
    unsigned char findNotStarted = 1; // not stored
    int OpenDocumentMaximized = 1;

    std::vector<std::string> debuggerNames;
    std::vector<DebuggerOptions> debuggers;
    std::vector<std::string> defaultBoardNames;
    std::vector<std::string> defaultBoardDescriptions;
    std::vector<std::string> userBoardNames;
    std::vector<std::string> userBoardDescriptions;
    std::vector<std::string> debugMapNames;
    std::vector<DebugMapOptions> debugMaps;
    int startFromMain = 1;
    std::string DefDebugger;

    std::string machineRoot = "SOFTWARE\\Quelmar Electronics\\Tessaly";
    std::string userRoot = "SOFTWARE\\Quelmar\\Tessaly";

private:
    std::string KeyPath(Hive hive, const std::string& section) const; // root + section

    std::string programFolder;
    std::unique_ptr<KeywordTable> keywordTable;
    ProjectToolkitSource projectToolkit;
};

} // namespace ide
