// The visual plug-ins of one debug session: makes them from the project's ProgIDs, tells
// them when debugging starts and ends, hands them the simulator's register values, and
// offers them a dispatch object whose one method "SetRegister" (id 2) writes a register of
// the simulated device. The bridge is made, driven and deleted on the session's worker
// thread, the one thread that may touch the simulator.
//
// The dispatch object handed to the plug-ins is counted on its own and only points at the
// bridge: when the bridge goes, a plug-in that kept it gets E_FAIL from it and never reaches
// the deleted bridge. Called on another thread (a plug-in's window on the user-interface
// thread), it queues the write for the worker, which makes it when it next serves its
// messages (between two slices of a run, or while the device stands), and answers S_OK at
// once. Every plug-in reference the bridge holds is given back when debugging ends, or when
// the bridge goes without that.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/debugger/IDebugPluginBridge.h"
#include "platform/Messages.h"
#include "platform/automation/Dispatch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ide {

class CPluginBridge final : public IDebugPluginBridge, public IPluginsDelegate {
public:
    static constexpr platform::automation::DispId kSetRegisterId = 2;

    // report takes the text of a plug-in that could not be made (for the Debug pane).
    CPluginBridge(IdeSimInterface& simulator, std::function<void(const std::string&)> report = {});
    ~CPluginBridge() override;
    CPluginBridge(const CPluginBridge&) = delete;
    CPluginBridge& operator=(const CPluginBridge&) = delete;

    // Makes each plug-in in order; one that cannot be made is reported once and skipped.
    void CreatePlugins(const std::vector<std::string>& progIds) override;
    IPluginsDelegate& Delegate() override { return *this; }

    // Makes the plug-in and keeps its one reference; null (with *error) when it cannot be made.
    platform::automation::IDispatch* AddPlugin(const std::string& progId, std::string* error = nullptr);
    // The simulator's answer for that register and value.
    int SetRegister(const std::string& name, int32_t value);
    // What the plug-ins are handed (no reference added).
    platform::automation::IDispatch& Dispatch();

    void StartDebugging() override;
    void EndDebugging() override;
    void SetRegisters(const char* const* names, const int32_t* values, int count) override;
    bool HasPlugins() override { return !plugins_.empty(); }

private:
    class BridgeDispatch;
    struct QueuedWrites;
    // Calls the method on every plug-in that has it, arguments in declared order.
    void Broadcast(const std::string& method, const std::vector<platform::automation::Variant>& args);

    IdeSimInterface& simulator_;
    std::function<void(const std::string&)> report_;
    std::vector<platform::automation::DispatchRef> plugins_; // in the order added
    std::shared_ptr<QueuedWrites> queued_;                   // writes made on other threads
    platform::MessageTarget target_;                         // serves them on this thread
    BridgeDispatch* dispatch_;                               // one reference of ours
};

} // namespace ide
