// Fakes around a real debug session: the application's host (Debug pane, build, folders,
// settings store), the open documents with their marks, the debugger windows and the
// plug-in bridge; and projects built by the real SDCC toolkit, the kit's example blinky
// among them, whose debugger is the kit's 8051 simulator.
#pragma once

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/IDebugDocuments.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "ide/debugger/IDebugSessionHost.h"
#include "ide/debugger/IDebugWindows.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "platform/Messages.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace ide::debugtest {

class FakeDocuments : public IDebugDocuments {
public:
    struct Doc {
        std::set<int> breakpoints;
        int execution = 0;
        bool readOnly = false;
    };

    std::vector<BreakpointDocument> GetBreakpointDocuments() override
    {
        std::vector<BreakpointDocument> out;
        for (const std::string& path : order)
            out.push_back({path, std::vector<int>(docs[path].breakpoints.begin(), docs[path].breakpoints.end())});
        return out;
    }
    std::string GetActiveSourcePath() override { return active; }
    bool IsOpen(const std::string& path) override { return docs.count(path) != 0; }
    bool OpenDocument(const std::string& path, bool readOnly) override
    {
        if (!IsOpen(path)) {
            order.push_back(path);
            docs[path].readOnly = readOnly;
        }
        active = path;
        return true;
    }
    bool ReloadIfChanged(const std::string&) override { return true; }
    void SetExecutionLine(const std::string& path, int line) override { docs[path].execution = line; }
    void ClearExecutionLine(const std::string& path) override { docs[path].execution = 0; }
    void SetBreakpointLine(const std::string& path, int line, bool set) override
    {
        if (set)
            docs[path].breakpoints.insert(line);
        else
            docs[path].breakpoints.erase(line);
    }

    // Where the execution mark stands: (path, line), or ("", 0) when no document has one.
    std::pair<std::string, int> Execution() const
    {
        for (const auto& [path, doc] : docs)
            if (doc.execution)
                return {path, doc.execution};
        return {"", 0};
    }
    int MarkedDocuments() const
    {
        return static_cast<int>(std::count_if(docs.begin(), docs.end(), [](const auto& d) { return d.second.execution; }));
    }

    std::map<std::string, Doc> docs;
    std::vector<std::string> order;
    std::string active;
};

class FakeCallStack : public IDebugCallStackWindow {
public:
    void SetText(const std::string& t) override { text = t; }
    std::string text = "<never set>";
};

class FakeMemory : public IDebugMemoryWindow {
public:
    void SetMemorySpace(int index, const std::string& name, uint32_t size) override { spaces[index] = {name, size}; }
    void ClearAll() override { ++clears; }
    void SetSpaceData(int index, const uint8_t*, uint32_t count) override { data[index] = count; }
    std::map<int, std::pair<std::string, uint32_t>> spaces;
    std::map<int, uint32_t> data;
    int clears = 0;
};

class FakeWindows : public IDebugWindows {
public:
    IDebugCallStackWindow* CallStack() override { return &callStack; }
    IDebugMemoryWindow* Memory() override { return &memory; }
    FakeCallStack callStack;
    FakeMemory memory;
};

// Records what the session tells the plug-ins, and on which thread.
class FakeBridge : public IDebugPluginBridge, public IPluginsDelegate {
public:
    struct Log {
        std::mutex mutex;
        std::vector<std::string> events;
        std::set<std::thread::id> threads;
        void add(const std::string& e)
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
            threads.insert(std::this_thread::get_id());
        }
    };
    explicit FakeBridge(Log& log) : log(log) { log.add("made"); }
    ~FakeBridge() override { log.add("deleted"); }
    void CreatePlugins(const std::vector<std::string>& ids) override
    {
        for (const std::string& id : ids)
            log.add("create " + id);
    }
    IPluginsDelegate& Delegate() override { return *this; }
    void StartDebugging() override { log.add("StartDebugging"); }
    void EndDebugging() override { log.add("EndDebugging"); }
    void SetRegisters(const char* const*, const int32_t*, int) override {}
    bool HasPlugins() override { return true; }

    Log& log;
};

class FakeHost : public IDebugSessionHost {
public:
    void AppendDebugText(const std::string& text) override
    {
        std::lock_guard lock(mutex);
        texts.push_back(text);
    }
    void ShowDebugPane() override {}
    bool RunBuildCommand() override
    {
        ++builds;
        return build ? build() : false;
    }
    void PushDirectory(const std::string& folder) override
    {
        folders.push_back(std::filesystem::current_path());
        std::filesystem::current_path(folder);
    }
    void PopDirectory() override
    {
        std::filesystem::current_path(folders.back());
        folders.pop_back();
    }
    COptions& GetOptions() override { return options; }
    IDebugDocuments& GetDocuments() override { return documents; }
    IDebugWindows& GetWindows() override { return windows; }
    void SetWaitCursor(bool) override {}
    std::unique_ptr<IDebugPluginBridge> CreatePluginBridge(IdeSimInterface&) override
    {
        if (!pluginLog)
            return nullptr;
        return std::make_unique<FakeBridge>(*pluginLog);
    }

    bool HasText(const std::string& part)
    {
        std::lock_guard lock(mutex);
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
    std::vector<std::string> Texts()
    {
        std::lock_guard lock(mutex);
        return texts;
    }

    COptions options;
    FakeDocuments documents;
    FakeWindows windows;
    FakeBridge::Log* pluginLog = nullptr;
    std::function<bool()> build;
    int builds = 0;
    std::mutex mutex;
    std::vector<std::string> texts;
    std::vector<std::filesystem::path> folders;
};

inline constexpr const char* kSimulatorName = "Tessaly 8051 Simulator";

// A project of SDCC sources in a temporary folder, built with the commands the kit's SDCC
// projects have, whose program name.hex debugs on the kit's simulator.
class SdccProject {
public:
    // The sources, C or assembler (".asm"), are in the folder by the time Build runs.
    SdccProject(const std::string& name, std::vector<std::string> sources) : name(name), sources(std::move(sources))
    {
        project.settings.projectName = name;
        project.projectFolder = dir.str() + "/";
        project.projectFilePath = dir.file(name + ".prj");
        project.settings.toolkitName = "SDCC 8051";
        project.settings.debugMapSupport = "SDCC 8051";
        project.settings.outputExtension = "hex";
        project.settings.outputFile = name + ".hex";
        project.settings.debugger = kSimulatorName;
        for (const std::string& source : this->sources)
            project.AddSource(dir.file(source), true);
    }
    // The project's own commands, run in its folder; false when a tool failed.
    bool Build() const
    {
        std::string commands = "cd '" + dir.str() + "'";
        std::string objects;
        for (const std::string& source : sources) {
            const std::string object = std::filesystem::path(source).stem().string() + ".rel";
            commands += std::filesystem::path(source).extension() == ".asm"
                ? " && sdas8051 -plosgff " + object + " " + source
                : " && sdcc -mmcs51 --debug -c " + source + " -o " + object;
            objects += " " + object;
        }
        commands += " && sdcc -mmcs51 --debug" + objects + " -o " + name + ".tmp" + " && sdobjcopy -I ihex -O ihex " +
            name + ".tmp " + name + ".hex >/dev/null 2>&1";
        return std::system(commands.c_str()) == 0;
    }
    // The settings store's records of the kit's simulator and debug-map library.
    static void UseKitRecords(COptions& options)
    {
        DebuggerOptions simulator;
        simulator.name = kSimulatorName;
        simulator.debuggerLib = simtest::sim51Path();
        simulator.isSimulator = 1;
        options.debuggerNames = {kSimulatorName};
        options.debuggers = {simulator};
        options.debugMapNames = {"SDCC 8051"};
        options.debugMaps = {{"SDCC 8051", "SDCC 8051 debug map", sdcctest::SdccMapLibraryPath(), "SDCC"}};
        options.startFromMain = 1;
    }
    std::string file(const std::string& name) const { return dir.file(name); }

    testsupport::TempDir dir;
    CProject project;

private:
    std::string name;
    std::vector<std::string> sources;
};

// The kit's example blinky: two C sources and an assembler source.
class BlinkyProject : public SdccProject {
public:
    BlinkyProject() : SdccProject("blinky", {"blinky.c", "delay.c", "led.asm"})
    {
        testsupport::copyKitExample("blinky", dir.path());
    }
};

// Runs the user-interface thread's side until the worker is idle, however long that takes,
// and handles its done message; true when the session still stands idle after it.
inline bool settle(CIdeDebug& session)
{
    while (session.IsBusy()) {
        platform::MessageQueue::current().processPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::MessageQueue::current().processPending();
    return !session.IsBusy();
}

} // namespace ide::debugtest
