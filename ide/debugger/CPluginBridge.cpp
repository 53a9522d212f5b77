/*
 * Connects the visual plug-ins of one debug session to the simulator. CreatePlugins and AddPlugin
 * keep one reference to each plug-in in plugins_, and StartDebugging, SetRegisters and
 * EndDebugging reach them through Broadcast, which calls a named method on each. Plug-ins write
 * registers back through BridgeDispatch. On the owning thread it calls SetRegister directly; on
 * any other thread it queues the write in the shared QueuedWrites and posts kServeQueuedWrites to
 * target_, whose handler drains the queue. BridgeDispatch holds the bridge only as a pointer that
 * the destructor clears, while the queue is shared so that it outlives either side.
 */
#include "ide/debugger/CPluginBridge.h"

#include "platform/StringHelpers.h"
#include "platform/automation/PluginClasses.h"

#include <mutex>
#include <set>
#include <utility>

namespace ide {

using namespace platform::automation;

namespace {
constexpr unsigned kServeQueuedWrites = 0x0401;
}

struct CPluginBridge::QueuedWrites {
    std::mutex mutex;
    std::vector<std::pair<std::string, int32_t>> writes;

    std::vector<std::pair<std::string, int32_t>> Take()
    {
        std::lock_guard lock(mutex);
        // The list is swapped out under the lock, so the writes are made with the lock released,
        // and a write queued meanwhile waits for the next message.
        return std::exchange(writes, {});
    }
};

// The dispatch object of the plug-ins: "SetRegister"(name, value) and nothing else.
class CPluginBridge::BridgeDispatch final : public DispatchObject {
public:
    BridgeDispatch(CPluginBridge* bridge, std::shared_ptr<QueuedWrites> queued, platform::WindowHandle target)
        : bridge_(bridge), owner_(platform::currentThreadId()), queued_(std::move(queued)), target_(std::move(target))
    {
    }
    void Detach() { bridge_ = nullptr; } // on the bridge's thread

    HResult GetIDsOfNames(const std::string& name, DispId* id) override
    {
        const bool known = platform::equalsNoCase(name, "SetRegister");
        *id = known ? kSetRegisterId : DISPID_UNKNOWN;
        return known ? S_OK : DISP_E_UNKNOWNNAME;
    }

    // The name stands at index 1, the value at index 0 (last first); only the value's low
    // 16 bits count, sign-extended. A refused write is not reported back.
    HResult Invoke(DispId member, uint16_t, std::span<Variant> args, Variant*) override
    {
        if (member != kSetRegisterId || args.size() != 2)
            return DISP_E_TYPEMISMATCH;
        const std::string* name = args[1].AsText();
        const int32_t* value = args[0].AsInt();
        if (!name || !value)
            return DISP_E_TYPEMISMATCH;
        // Example: 0x1FFFF keeps 0xFFFF, which as int16_t is -1. SetRegister widens it back to
        // int32_t -1 and hands 0xFFFFFFFF to the simulator.
        const auto written = static_cast<int16_t>(*value & 0xFFFF);
        if (platform::currentThreadId() != owner_) {
            {
                std::lock_guard lock(queued_->mutex);
                queued_->writes.emplace_back(*name, written);
            }
            if (!platform::postMessage(target_, kServeQueuedWrites, 0, 0)) {
                // Take empties the whole queue, the write just added included, so nothing is left
                // waiting for a message that will not come.
                queued_->Take();
                return E_FAIL; // the session that offered it has ended
            }
            return S_OK;
        }
        // On the owning thread, a detached object refuses the write instead of touching the
        // deleted bridge.
        if (!bridge_)
            return E_FAIL;
        bridge_->SetRegister(*name, written);
        return S_OK;
    }

private:
    ~BridgeDispatch() = default;
    CPluginBridge* bridge_; // null once the bridge has gone
    const platform::ThreadId owner_;
    std::shared_ptr<QueuedWrites> queued_;
    platform::WindowHandle target_;
};

CPluginBridge::CPluginBridge(IdeSimInterface& simulator, std::function<void(const std::string&)> report)
    : simulator_(simulator), report_(std::move(report)), queued_(std::make_shared<QueuedWrites>()),
      target_([this](const platform::Message& message) -> intptr_t {
          // Only kServeQueuedWrites drains the queue; any other message id is answered with 0.
          if (message.id != kServeQueuedWrites)
              return 0;
          for (const auto& [name, value] : queued_->Take())
              SetRegister(name, value);
          return 1;
      }),
      dispatch_(new BridgeDispatch(this, queued_, target_.handle()))
{
}

CPluginBridge::~CPluginBridge()
{
    // Plug-in references are released first. Detach then makes any copy of the dispatch object
    // that a plug-in kept answer E_FAIL, and Release drops the bridge's own reference.
    plugins_.clear();
    dispatch_->Detach();
    dispatch_->Release();
}

IDispatch& CPluginBridge::Dispatch() { return *dispatch_; }

IDispatch* CPluginBridge::AddPlugin(const std::string& progId, std::string* error)
{
    DispatchRef plugin = CreatePluginObject(progId, error);
    if (!plugin)
        return nullptr;
    plugins_.push_back(std::move(plugin));
    return plugins_.back().get();
}

void CPluginBridge::CreatePlugins(const std::vector<std::string>& progIds)
{
    std::set<std::string> reported;
    for (const std::string& progId : progIds) {
        std::string error;
        // The report is skipped when the plug-in was made, when this ProgID has already been
        // reported, or when there is no callback. insert runs only for failures, so a ProgID
        // listed twice that fails both times is reported once.
        if (AddPlugin(progId, &error) || !reported.insert(progId).second || !report_)
            continue;
        report_("The visual plug-in '" + progId + "' is left out of this session: " + error);
    }
}

int CPluginBridge::SetRegister(const std::string& name, int32_t value)
{
    return simulator_.SetRegister(name.c_str(), static_cast<uint32_t>(value));
}

void CPluginBridge::Broadcast(const std::string& method, const std::vector<Variant>& args)
{
    for (const DispatchRef& plugin : plugins_)
        CallByName(*plugin, method, args); // a plug-in without the method is skipped; failures do not matter
}

// The plug-ins receive the dispatch object as the one argument of StartDebugging.
void CPluginBridge::StartDebugging() { Broadcast("StartDebugging", {Variant::Object(dispatch_)}); }

void CPluginBridge::EndDebugging()
{
    // The list is emptied first, so nothing a plug-in does while it ends reaches the others
    // twice, and the bridge holds no plug-in afterwards.
    std::vector<DispatchRef> ending;
    ending.swap(plugins_);
    for (DispatchRef& plugin : ending) {
        CallByName(*plugin, "EndDebugging", {});
        // Each reference is dropped right after its own EndDebugging call, not when the local list
        // goes.
        plugin.Reset();
    }
}

void CPluginBridge::SetRegisters(const char* const* names, const int32_t* values, int count)
{
    // With no plug-in, the copies of names and values are not built at all.
    if (plugins_.empty())
        return;
    std::vector<std::string> texts;
    std::vector<int32_t> numbers;
    // A null names or values array sends two empty lists. A null name becomes an empty string, so
    // both lists keep the same length.
    for (int i = 0; names && values && i < count; ++i) {
        texts.emplace_back(names[i] ? names[i] : "");
        numbers.push_back(values[i]);
    }
    Broadcast("SetRegisters", {Variant::Texts(std::move(texts)), Variant::Ints(std::move(numbers))});
}

} // namespace ide
