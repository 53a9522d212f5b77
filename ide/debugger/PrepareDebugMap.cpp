#include "ide/debugger/PrepareDebugMap.h"

#include "contracts/DebugMapLibraryApi.h"
#include "ide/debugger/DebugTexts.h"
#include "ide/debugger/DebugMapReader.h"
#include "ide/debugger/IDebugMapHost.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/PathHelpers.h"
#include "platform/DynamicLibrary.h"
#include "platform/StringTable.h"

#include <filesystem>
#include <system_error>

namespace ide {

namespace {

// The library's callback takes no context, so the preparation in progress lends it its
// Debug pane for the length of a call into the library.
IDebugTextSink* g_callbackSink = nullptr;

class ScopedCallbackSink {
public:
    explicit ScopedCallbackSink(IDebugTextSink& sink) : previous_(g_callbackSink) { g_callbackSink = &sink; }
    ~ScopedCallbackSink() { g_callbackSink = previous_; }
    ScopedCallbackSink(const ScopedCallbackSink&) = delete;
    ScopedCallbackSink& operator=(const ScopedCallbackSink&) = delete;

private:
    IDebugTextSink* previous_;
};

class ScopedHostFolder {
public:
    ScopedHostFolder(IDebugMapHost& host, const std::string& folder) : host_(host) { host_.PushDirectory(folder); }
    ~ScopedHostFolder() { host_.PopDirectory(); }
    ScopedHostFolder(const ScopedHostFolder&) = delete;
    ScopedHostFolder& operator=(const ScopedHostFolder&) = delete;

private:
    IDebugMapHost& host_;
};

// The Build command after a message; false (the failure reported) when it failed.
bool rebuild(IDebugMapHost& host, const char* why)
{
    host.AppendDebugText(why);
    bool built = host.RunBuildCommand();
    if (!built)
        host.AppendDebugText(kRebuildFailedText);
    host.ShowDebugPane();
    return built;
}

int generate(IDebugMapHost& host, DebugMapGenerateFunction* function, const std::string& folder,
             const std::string& programFile, const std::string& mapFile)
{
    ScopedHostFolder inFolder(host, folder);
    ScopedCallbackSink sink(host);
    return function(programFile.c_str(), mapFile.c_str(), &DebugMapMessageCallback);
}

bool upToDate(const std::string& programFile, const std::string& mapFile)
{
    std::filesystem::file_time_type programTime, mapTime;
    return GetFileModifiedTime(programFile, programTime) && GetFileModifiedTime(mapFile, mapTime)
        && mapTime >= programTime && IsValidMapFile(mapFile);
}

} // namespace

extern "C" void DebugMapMessageCallback(const char* text)
{
    if (g_callbackSink != nullptr && text != nullptr)
        g_callbackSink->AppendDebugText(text);
}

bool PrepareDebugMap(IDebugMapHost& host, const COptions& options, const CProject& project,
                     const std::string& programFile, std::string& mapFile)
{
    std::string support = project.GetDebugMapSupport();
    if (support.empty()) {
        host.AppendDebugText("The toolkit does not have a debug info mapping model.");
        return false;
    }
    DebugMapOptions record;
    if (options.FindDebugMap(support, record) != 0) {
        host.AppendDebugText("Cannot retrieve information about debug map type: " + support);
        return false;
    }

    // The library writes the map and its listing beside the program it reads. Beside a
    // program outside the project they could replace files there the kit did not make; the
    // build linked that program into the project, with the toolkit's side files, and copied
    // it out, so the map is made from the program the link left in the project.
    const bool outside = project.IsNamed() && !LiesInFolder(programFile, project.GetProjectDir());
    const std::string mapProgram =
        outside ? CombinePath(project.GetProjectDir(), project.GetTempFileName()) : programFile;
    mapFile = DebugMapFileFor(mapProgram);
    host.AppendDebugText(ResourceText(IDS_EXECUTABLE_FILE_IS, programFile));
    host.AppendDebugText(ResourceText(IDS_MAP_FILE_IS, mapFile));
    if (outside)
        host.AppendDebugText("The program lies outside the project, so its map and listing are made in the project, from "
                             + mapProgram + "; nothing beside the program is touched.");

    std::filesystem::file_time_type programTime;
    if (!GetFileModifiedTime(programFile, programTime)
        && !rebuild(host, "The given executable file does not exist.\nRebuilding project..."))
        return false;
    if (upToDate(mapProgram, mapFile)) {
        host.AppendDebugText("The map file is upto date and valid.");
        return true;
    }

    // Whatever stands at the map's name goes, a link too (not what it leads to), so that the
    // library never writes the map through it.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(mapFile, ec)) && !std::filesystem::remove(mapFile, ec)) {
        host.AppendDebugText(ResourceText(IDS_CANNOT_DELETE_FILE, mapFile));
        return false;
    }

    if (record.debugMapLib.empty()) {
        host.AppendDebugText("The debug map information does not contain library name.");
        host.AppendDebugText("Cannot load debug info mapping library.");
        return false;
    }
    std::optional<platform::DynamicLibrary> library = platform::DynamicLibrary::load(record.debugMapLib);
    if (!library) {
        host.AppendDebugText("Cannot load debug info mapping library : " + record.debugMapLib);
        return false;
    }
    std::string prefix = record.debugMapPrefix.empty() ? "_" : "_" + record.debugMapPrefix + "_";
    std::string copyrightName = prefix + "Copyright@4";
    std::string generateName = prefix + "GenerateMapFile@12";
    if (auto* copyright = library->function<DebugMapCopyrightFunction>(copyrightName)) {
        const char* banner = nullptr;
        copyright(&banner);
        if (banner != nullptr)
            host.AppendDebugText(banner);
    }
    auto* generateMap = library->function<DebugMapGenerateFunction>(generateName);
    if (generateMap == nullptr) {
        host.AppendDebugText("Cannot get the address of the function : " + generateName);
        return false;
    }

    std::string folder = project.GetProjectDir();
    int generated = generate(host, generateMap, folder, mapProgram, mapFile);
    // What stands at an input's name is then no file the build makes: a rebuild would write
    // into it (or wait on a pipe for ever), and the map would fail again. A link at an
    // output's name stays what it is after a rebuild too.
    if (generated != 0 && generated != kDebugMapInputNotAFile && generated != kDebugMapOutputIsALink) {
        rebuild(host, "Map file may not exist.\nRebuilding project...");
        generated = generate(host, generateMap, folder, mapProgram, mapFile);
    }
    if (generated != 0) {
        host.AppendDebugText("Error generating map file.\nCannot continue...");
        return false;
    }
    library.reset();

    if (!IsValidMapFile(mapFile)) {
        std::string shortName = MakeShortFileName(mapFile);
        if (!IsValidMapFile(shortName)) {
            host.AppendDebugText(platform::loadString(IDS_MAP_FILE_FORMAT_UNKNOWN));
            return false;
        }
        mapFile = shortName;
    }
    return true;
}

} // namespace ide
