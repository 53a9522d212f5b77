// What a debug session needs of the application around it: the Debug pane, the Build
// command and the folder stack (as for the debug map), the settings store, the open
// documents, the debugger windows, the wait cursor and the visual plug-ins' bridge. Every
// operation runs on the user-interface thread except AppendDebugText (any thread: it hands
// the text over and waits) and CreatePluginBridge (the session's worker).
#pragma once

#include "ide/debugger/IDebugMapHost.h"

#include <memory>

class IdeSimInterface;

namespace ide {

class COptions;
class IDebugDocuments;
class IDebugPluginBridge;
class IDebugWindows;

class IDebugSessionHost : public IDebugMapHost {
public:
    virtual COptions& GetOptions() = 0;
    virtual IDebugDocuments& GetDocuments() = 0;
    virtual IDebugWindows& GetWindows() = 0;
    virtual void SetWaitCursor(bool on) = 0;
    // Null when the plug-ins cannot be reached.
    virtual std::unique_ptr<IDebugPluginBridge> CreatePluginBridge(IdeSimInterface& simulator) = 0;
};

// The wait cursor for as long as the object lives.
class ScopedWaitCursor {
public:
    explicit ScopedWaitCursor(IDebugSessionHost& host) : host_(host) { host_.SetWaitCursor(true); }
    ~ScopedWaitCursor() { host_.SetWaitCursor(false); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

private:
    IDebugSessionHost& host_;
};

} // namespace ide
