// The debugger windows as the debug session fills them after every stop: memory, registers,
// call stack, variables and special features. A window that does not exist is null; the
// application hands the frame's windows, tests hand fakes. A window marks what changed since
// the previous stop: BeginStop comes before the first refresh of every stop, and every
// refresh until the next one (after an edit, a break, another view) compares with what
// was shown when it came.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/debugger/IDE_WatchVariable.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ide {

class IDebugMemoryWindow {
public:
    virtual ~IDebugMemoryWindow() = default;
    // What is shown now is what the next stop compares with.
    virtual void BeginStop() {}
    // Before the spaces are listed anew: the list starts empty.
    virtual void ResetMemorySpaces() {}
    virtual void SetMemorySpace(int index, const std::string& name, uint32_t size) = 0;
    virtual void ClearAll() = 0;
    virtual void SetSpaceData(int index, const uint8_t* bytes, uint32_t count) = 0;
    // The window's copy of a space from offset on (an index past the spaces is space 0), with
    // how many bytes follow there; null when there is none.
    virtual uint8_t* GetSpaceBytes(uint32_t /*offset*/, int /*space*/, uint32_t* available = nullptr)
    {
        if (available)
            *available = 0;
        return nullptr;
    }
};

class IDebugRegisterWindow {
public:
    virtual ~IDebugRegisterWindow() = default;
    virtual void BeginStop() {}
    // Builds the register list from the simulator.
    virtual void LoadRegisters(IdeSimInterface& simulator) = 0;
    virtual void RefreshValues() = 0;
    virtual void Repaint() = 0;
};

class IDebugCallStackWindow {
public:
    virtual ~IDebugCallStackWindow() = default;
    virtual void SetText(const std::string& text) = 0;
};

class IDebugVariablesWindow {
public:
    virtual ~IDebugVariablesWindow() = default;
    virtual void BeginStop() {}
    // The name of a memory space by its index; an index below 0 empties the list.
    virtual void SetMemoryTypeName(int index, const std::string& name) = 0;
    // The rows of the stop, with their values (the window keeps them).
    virtual void SetVariables(std::vector<IDE_WatchVariable> rows) = 0;
    // The arrays whose elements the user looks at (WatchArrayKey): only theirs are rows.
    virtual std::set<std::string> GetOpenArrays() const { return {}; }
};

class IDebugSpecialFeaturesWindow {
public:
    virtual ~IDebugSpecialFeaturesWindow() = default;
    virtual void LoadFeatures(IdeSimInterface& simulator) = 0;
    virtual void RefreshValues() = 0;
};

class IDebugWindows {
public:
    virtual ~IDebugWindows() = default;
    virtual IDebugMemoryWindow* Memory() { return nullptr; }
    virtual IDebugRegisterWindow* Registers() { return nullptr; }
    virtual IDebugCallStackWindow* CallStack() { return nullptr; }
    virtual IDebugVariablesWindow* Variables() { return nullptr; }
    virtual IDebugSpecialFeaturesWindow* SpecialFeatures() { return nullptr; }
    // The active source view's variable tool-tip follows the new values.
    virtual void UpdateVariableTooltip() {}
};

} // namespace ide
