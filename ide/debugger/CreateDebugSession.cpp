/*
 * Builds a debug session step by step; each failing step reports to the Debug pane and returns its
 * own code, with session left empty. It first offers a rebuild when a source is newer than the
 * program, then prepares and loads the debug map. Next it finds the debugger record, loads its
 * library and creates the simulator with callbacks wired to the host and the map. It configures
 * the simulator and loads the program. Only then does it hand the map, library and simulator to a
 * new CIdeDebug, tie the data port to it and start its worker.
 */
#include "ide/debugger/CreateDebugSession.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/DebugMapReader.h"
#include "ide/debugger/DebugTexts.h"
#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IdeSimDebugDataPort.h"
#include "ide/debugger/IdeSimDebugMessageCallback.h"
#include "ide/debugger/IdeSimDebugSymbolLookup.h"
#include "ide/debugger/PrepareDebugMap.h"
#include "ide/debugger/SimulationReport.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/PathHelpers.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"

#include <chrono>
#include <filesystem>
#include <optional>

namespace ide {

namespace fs = std::filesystem;

namespace {

inline constexpr unsigned IDS_MAP_CANNOT_BE_LOCATED = 39005;

// The time of a file in seconds; nullopt when it cannot be read.
std::optional<std::int64_t> fileSeconds(const std::string& path)
{
    fs::file_time_type time;
    if (!GetFileModifiedTime(path, time))
        return std::nullopt;
    // Seconds since the epoch of the file clock, the unit that DebugLoadTimeDiffers compares and
    // SetDebugLoadTime stores.
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

// Offers a rebuild when an enabled source is newer than the program: false when the user
// wanted one and it failed.
bool offerRebuild(IDebugSessionHost& host, const CProject& project, const std::string& programFile)
{
    fs::file_time_type programTime;
    // When the program's time cannot be read, no rebuild is offered.
    if (!GetFileModifiedTime(programFile, programTime))
        return true;
    for (std::size_t i = 0; i < project.GetItemCount(); ++i) {
        fs::file_time_type sourceTime;
        if (!project.IsItemEnabled(i) || !GetFileModifiedTime(project.GetItemPath(i), sourceTime)
            || sourceTime <= programTime)
            continue;
        // The first enabled newer source decides: the question is asked once, and the loop ends
        // whatever the answer.
        const int answer =
            platform::messageBox("Executable file is older than some source file(s). Do you want to rebuild the project?",
                                 "", platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES)
            return true;
        // The pane is shown whether or not the build succeeds; only a failed build stops the
        // session.
        if (!host.RunBuildCommand()) {
            host.AppendDebugText(kRebuildFailedText);
            host.ShowDebugPane();
            return false;
        }
        host.ShowDebugPane();
        return true;
    }
    return true;
}

} // namespace

int CreateDebugSession(IDebugSessionHost& host, CProject& project, std::unique_ptr<CIdeDebug>& session)
{
    ScopedWaitCursor cursor(host);
    // Any earlier session is dropped first, so every failure below leaves session empty.
    session.reset();
    const std::string programFile = PathFromFolder(project.GetProjectDir(), project.GetOutputFilePath());
    if (!offerRebuild(host, project, programFile))
        return kDebugMapFailed;

    // The map. When it could not be made afresh, an old map file would tie the program to
    // lines it no longer has: none is loaded then.
    COptions& options = host.GetOptions();
    std::string mapFile;
    if (!PrepareDebugMap(host, options, project, programFile, mapFile)) {
        host.AppendDebugText(ResourceText(IDS_MAP_CANNOT_BE_LOCATED, mapFile));
        return kDebugMapFailed;
    }
    std::unique_ptr<CIdeDebugMap> map = LoadDebugMap(mapFile, &host);
    if (!map) {
        host.AppendDebugText("Could not Load MAP file " + mapFile);
        return kDebugMapFailed;
    }
    // A map without source files gets its own code and a message box as well, unlike the other map
    // failures.
    if (!map->HasSourceFiles()) {
        const char* text = "Map file does not contain any source file references";
        host.AppendDebugText(text);
        platform::messageBox(text, "", platform::MB_OK | platform::MB_ICONERROR);
        return kDebugMapWithoutSources;
    }

    // The debugger record and its library.
    std::string debuggerName = project.GetDebuggerName();
    // The project's own debugger is used; the default from the options applies only when the
    // project names none.
    if (debuggerName.empty())
        debuggerName = options.debugger;
    DebuggerOptions record;
    // A non-zero result from FindDebugger and a record without a library file both end here.
    if (options.FindDebugger(debuggerName, record) != 0 || record.debuggerLib.empty()) {
        host.AppendDebugText("Cannot get the dynamic load information for the current debugger:");
        host.AppendDebugText("Debugger name:" + debuggerName + " debugger library: " + record.debuggerLib);
        return kDebugLibraryFailed;
    }
    auto library = std::make_unique<CIdeSimLibrary>(debuggerName, record.debuggerLib);
    IdeSimDebugDataPort* dataPort = nullptr;
    IdeSimInterface* simulator = nullptr;
    // When Load fails, simulator stays null and the same text is reported as when the library
    // cannot make a simulator.
    if (library->Load()) {
        // dataPort is kept as a raw pointer so it can be tied to the session later. The three
        // callbacks belong to the library once they are passed, and the message callback captures
        // host by reference, so host must outlive the simulator.
        dataPort = new IdeSimDebugDataPort;
        simulator = library->CreateSimulator(
            new IdeSimDebugMessageCallback([&host](const std::string& line) { host.AppendDebugText(line); }),
            new IdeSimDebugSymbolLookup(map.get()), dataPort, project.GetChipId(), map->memory);
    }
    if (!simulator) {
        host.AppendDebugText("Cannot load the simulator interface from '" + record.debuggerLib + "'");
        return kDebugLibraryFailed;
    }

    // What is simulated.
    const CProjectSettings& settings = project.settings;
    host.AppendDebugText("\n");
    for (const std::string& line :
         SimulationReport(settings.simulateInterrupts != 0, settings.simulateTimers != 0, settings.simulateComports != 0))
        host.AppendDebugText(line);

    std::int64_t programTime = 0;
    // When the time cannot be read, 0 is used both for the load-time comparison and as the stored
    // load time.
    if (std::optional<std::int64_t> seconds = fileSeconds(programFile))
        programTime = *seconds;
    else
        platform::messageBox("Can't get information about file create time.", "", platform::MB_OK | platform::MB_ICONWARNING);

    const comm_settings& comm = options.loaderComm;
    SimulatorRunSettings run{};
    run.commPort = comm.port;
    run.commBaud = comm.baud;
    run.commDataBits = comm.data;
    run.commParity = comm.parity;
    run.commStopBits = comm.stop;
    run.commEcho = comm.echo;
    run.commFlow = comm.flow;
    // Example: a record with isSimulator 0 and a load time equal to the stored one gives
    // programChanged 0. A simulator record, or a changed time, gives 1.
    run.programChanged = record.isSimulator == 0 && !project.DebugLoadTimeDiffers(programTime) ? 0 : 1;
    // targetKind is 2 only for that loader name, compared in any case, and 1 for any other loader.
    run.targetKind = platform::equalsNoCase(project.GetLoaderName(), "Vantor/Tarrow Loader") ? 2 : 1;
    simulator->Configure(&run);
    // A failed load deletes the simulator through its own Delete; the library and map are freed by
    // their unique_ptrs on return.
    if (simulator->LoadHexFile(programFile.c_str()) != 0) {
        host.AppendDebugText("Cannot load hex file " + programFile + " through simulator interface");
        simulator->Delete(1);
        return kDebugProgramNotLoaded;
    }
    // The load time is stored only after the program has loaded.
    project.SetDebugLoadTime(programTime);

    session = std::make_unique<CIdeDebug>(host, project, std::move(map), std::move(library), simulator);
    // SetSession can only follow the session's construction; until then the data port has no
    // session.
    dataPort->SetSession(session.get());
    // When IsSupported returns 0 for plug-ins, the user is warned, but the session still starts.
    if (simulator->IsSupported(kSimFeatureVisualPlugins) == 0 && !settings.visualPlugins.empty())
        platform::messageBox("You configured this project to use external plugins. However debugger you selected does "
                             "not support plugins.",
                             "", platform::MB_OK | platform::MB_ICONWARNING);
    // The worker starts last, after the data port knows its session.
    session->StartWorker();
    return 0;
}

} // namespace ide
