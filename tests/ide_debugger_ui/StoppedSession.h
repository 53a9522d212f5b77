// A debug session on the kit's 8051 simulator with no program loaded (its code memory
// holds NOPs), stopped, whose windows are the real memory and registers windows of the
// test; Go runs it until Break, so a test can try its windows while the program runs.
#pragma once

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CMemoryBar.h"
#include "ide/debugger/ui/CRegListCtrl.h"
#include "ide/debugger/ui/DebugStatusText.h"
#include "tests/ide_debugger/DebugSessionFakes.h"
#include "tests/ide_debugger/SimTestSupport.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStatusBar>

#include <memory>
#include <string>

namespace ide::debugwindowstest {

// The session's view of the windows: the test's real ones, and the fakes for the rest.
class Windows : public debugtest::FakeWindows {
public:
    IDebugMemoryWindow* Memory() override { return memory; }
    IDebugRegisterWindow* Registers() override { return registers; }
    IDebugMemoryWindow* memory = nullptr;
    IDebugRegisterWindow* registers = nullptr;
};

class Host : public debugtest::FakeHost {
public:
    IDebugWindows& GetWindows() override { return shown; }
    Windows shown;
};

class StoppedSession {
public:
    // Null with the reason in failure when the simulator cannot be had.
    bool Start(std::string& failure)
    {
        auto library = std::make_unique<CIdeSimLibrary>(debugtest::kSimulatorName, simtest::sim51Path());
        if (!library->Load()) {
            failure = "cannot load " + simtest::sim51Path();
            return false;
        }
        IdeSimInterface* simulator = library->CreateSimulator(
            new IdeSimDebugMessageCallback([](const std::string&) {}), new simtest::NoSymbols,
            new simtest::RecordingDataPort(serial), "8051", "");
        if (!simulator) {
            failure = "no 8051 simulator";
            return false;
        }
        session = std::make_unique<CIdeDebug>(host, project, std::make_unique<CIdeDebugMap>(), std::move(library), simulator);
        session->StartWorker();
        return true;
    }
    IdeSimInterface& Sim() { return *session->GetSimulator(); }
    // The session's refresh of every window, spaces listed anew.
    void RefreshAll() { session->RefreshWindows(-1, false, true); }
    uint8_t Peek(int space, uint32_t address)
    {
        uint8_t byte = 0;
        uint32_t read = 0;
        Sim().ReadMemory(address, &byte, 1, &read, space);
        return byte;
    }

    Host host;
    CProject project;
    std::string serial;
    std::unique_ptr<CIdeDebug> session;
};

// The windows live in a main window, whose status bar tells why a change was refused.
inline QString statusText(QMainWindow& window)
{
    return window.statusBar()->currentMessage();
}

} // namespace ide::debugwindowstest
