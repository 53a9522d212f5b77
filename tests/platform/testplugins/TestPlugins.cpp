// Plug-in classes for the tests of the automation layer, the plug-in bridge and the Visual
// Plugins page. Every call an object takes is written to a journal the tests read through
// the export TestPluginJournal; ids are chosen so that a wrong look-up shows.
//
//   Recorder   class -> dispatch interface with the three plug-in methods and helpers
//   Dual       class implementing a dual interface (whose dispatch half is the recorder's)
//              and then that dispatch interface
//   LacksEnd   dispatch without "EndDebugging"
//   ZeroId     dispatch whose "SetRegisters" has the member id 0
#include "platform/automation/PluginLibrary.h"

#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

using namespace platform::automation;

namespace {

// mutex guards both lines and liveObjects. note() appends to lines; Recorder's constructor and
// destructor change liveObjects.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> lines;
    int liveObjects = 0;
};

// A function-local static, built on the first call from any object or export.
Journal& journal()
{
    static Journal j;
    return j;
}

void note(const std::string& line)
{
    std::lock_guard lock(journal().mutex);
    journal().lines.push_back(line);
}

// Parameter type lists for the member tables; each member's count gives how many entries of its
// list are used.
constexpr VarType kObject[] = {VT_DISPATCH};
constexpr VarType kArrays[] = {VT_ARRAY | VT_BSTR, VT_ARRAY | VT_I4};
constexpr VarType kTextInt[] = {VT_BSTR, VT_I4};
constexpr VarType kInts[] = {VT_ARRAY | VT_I4};
constexpr VarType kTexts[] = {VT_ARRAY | VT_BSTR};

// ZeroId lists SetRegisters with id 0 rather than kSetRegisters, so its calls reach Invoke's
// default case and only leave a journal line.
enum : DispId { kStart = 11, kEnd = 12, kSetRegisters = 13, kWrite = 14, kSum = 15, kJoin = 16, kEcho = 17, kDrop = 18 };

constexpr AutomationMember kRecorderMembers[] = {
    {"StartDebugging", kStart, kObject, 1},
    {"EndDebugging", kEnd, nullptr, 0},
    {"SetRegisters", kSetRegisters, kArrays, 2},
    {"Write", kWrite, kTextInt, 2}, // writes a register through the object StartDebugging gave
    {"Sum", kSum, kInts, 1},
    {"Join", kJoin, kTexts, 1},
    {"Echo", kEcho, kTextInt, 2},
    {"Drop", kDrop, nullptr, 0}, // lets go of the object StartDebugging gave
};
constexpr AutomationMember kLacksEndMembers[] = {
    {"StartDebugging", kStart, kObject, 1},
    {"SetRegisters", kSetRegisters, kArrays, 2},
};
constexpr AutomationMember kZeroIdMembers[] = {
    {"StartDebugging", kStart, kObject, 1},
    {"EndDebugging", kEnd, nullptr, 0},
    {"SetRegisters", 0, kArrays, 2},
};

// Each entry is an index into kTypes: 1 is IRecorder, 4 is ILacksEnd and 6 is IZeroId, so Dual's
// {8, 1} is IDual and then IRecorder. The last field of ILacksEndDual and IDual holds the same
// kind of index.
constexpr int32_t kRecorderImplements[] = {1};
constexpr int32_t kLacksEndImplements[] = {4};
constexpr int32_t kZeroIdImplements[] = {6};
constexpr int32_t kDualImplements[] = {8, 1}; // the dual interface, then its dispatch half

constexpr const char* kRecorderClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E01}";
constexpr const char* kLacksEndClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E03}";
constexpr const char* kZeroIdClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E05}";
constexpr const char* kDualClsid = "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E07}";

// Every member count and implements count must equal the length of the array it goes with: 8, 2
// and 3 members, 1 or 2 implemented types.
constexpr AutomationType kTypes[] = {
    {"Recorder", kRecorderClsid, TKIND_COCLASS, nullptr, 0, kRecorderImplements, 1, -1},
    {"IRecorder", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E02}", TKIND_DISPATCH, kRecorderMembers, 8, nullptr, 0, -1},
    {"LacksEnd", kLacksEndClsid, TKIND_COCLASS, nullptr, 0, kLacksEndImplements, 1, -1},
    {"ILacksEndDual", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E0A}", TKIND_INTERFACE, nullptr, 0, nullptr, 0, 4},
    {"ILacksEnd", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E04}", TKIND_DISPATCH, kLacksEndMembers, 2, nullptr, 0, -1},
    {"ZeroId", kZeroIdClsid, TKIND_COCLASS, nullptr, 0, kZeroIdImplements, 1, -1},
    {"IZeroId", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E06}", TKIND_DISPATCH, kZeroIdMembers, 3, nullptr, 0, -1},
    {"Dual", kDualClsid, TKIND_COCLASS, nullptr, 0, kDualImplements, 2, -1},
    {"IDual", "{6B1D0C4E-1A2B-4C3D-8E9F-0A1B2C3D4E08}", TKIND_INTERFACE, nullptr, 0, nullptr, 0, 1},
};

// 9 is the number of entries in kTypes.
constexpr AutomationTypeLibrary kLibrary = {kAutomationTypeLibraryVersion, kTypes, 9};

// Serves every class: the members its type lists, by the recorder's ids.
class Recorder final : public DispatchObject {
public:
    // members_ points into a static table and is not owned; the object is counted as live from
    // here on.
    Recorder(std::string name, const AutomationMember* members, int count)
        : name_(std::move(name)), members_(members), count_(count)
    {
        std::lock_guard lock(journal().mutex);
        ++journal().liveObjects;
    }

    // Names match regardless of case, so "enddebugging" gives 12 on a Recorder but
    // DISP_E_UNKNOWNNAME on a LacksEnd, with *id set to DISPID_UNKNOWN.
    HResult GetIDsOfNames(const std::string& name, DispId* id) override
    {
        for (int m = 0; m < count_; ++m)
            if (::strcasecmp(members_[m].name, name.c_str()) == 0) {
                *id = members_[m].id;
                return S_OK;
            }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    // args holds the last declared parameter first, as Echo's use of args[1] as the text shows.
    // Every call is journaled before it is checked, so failing calls leave a line too: Echo('r',
    // 5) on a Recorder gives "Recorder.17('r',5)".
    HResult Invoke(DispId member, uint16_t, std::span<Variant> args, Variant* result) override
    {
        std::string line = name_ + "." + std::to_string(member) + "(";
        for (auto it = args.rbegin(); it != args.rend(); ++it) // back into declared order
            line += describe(*it) + (it + 1 == args.rend() ? "" : ",");
        note(line + ")");
        switch (member) {
        case kStart:
            // Any earlier bridge is replaced by a shared reference to the new object.
            if (args.size() != 1 || !args[0].AsObject())
                return DISP_E_TYPEMISMATCH;
            bridge_ = DispatchRef::Share(args[0].AsObject());
            return S_OK;
        case kWrite: {
            if (!bridge_ || args.size() != 2)
                return DISP_E_BADPARAMCOUNT;
            // Turns the arguments back into declared order before calling SetRegister by name on
            // the bridge; that call's result is journaled and returned unchanged.
            std::vector<Variant> declared(args.rbegin(), args.rend());
            Variant answer;
            const HResult r = CallByName(*bridge_, "SetRegister", declared, &answer);
            note("write answered " + std::to_string(r));
            return r;
        }
        case kSum: {
            // Arguments of the wrong type are rejected; a single int array such as [1 2 3] gives
            // 6. The result is written only when the caller asks for one.
            const auto* ints = args.size() == 1 ? args[0].AsInts() : nullptr;
            if (!ints)
                return DISP_E_TYPEMISMATCH;
            int32_t sum = 0;
            for (int32_t v : *ints)
                sum += v;
            if (result)
                *result = Variant::Int(sum);
            return S_OK;
        }
        case kJoin: {
            const auto* texts = args.size() == 1 ? args[0].AsTexts() : nullptr;
            if (!texts)
                return DISP_E_TYPEMISMATCH;
            std::string joined;
            for (const std::string& t : *texts)
                joined += t;
            if (result)
                *result = Variant::Text(joined);
            return S_OK;
        }
        case kEcho:
            // A text and an int give the text followed by the number, so ('r', 5) gives "r5". Any
            // other arguments still return S_OK and leave result untouched.
            if (result && args.size() == 2 && args[1].AsText() && args[0].AsInt())
                *result = Variant::Text(*args[1].AsText() + std::to_string(*args[0].AsInt()));
            return S_OK;
        // After Drop, Write finds no bridge and returns DISP_E_BADPARAMCOUNT.
        case kDrop: bridge_.Reset(); return S_OK;
        // EndDebugging, SetRegisters and id 0 do nothing beyond the journal line.
        default: return S_OK;
        }
    }

private:
    // Being private, the destructor cannot be called by code outside the class. It journals
    // "<name> gone" and lowers the live count.
    ~Recorder()
    {
        note(name_ + " gone");
        std::lock_guard lock(journal().mutex);
        --journal().liveObjects;
    }

    // Arrays print in brackets, separated by spaces: out starts as "[", so only elements after the
    // first get a leading space, as in [1 2 3]. Types not handled above print as "vt" followed by
    // their number.
    static std::string describe(const Variant& v)
    {
        if (const std::string* t = v.AsText())
            return "'" + *t + "'";
        if (const int32_t* i = v.AsInt())
            return std::to_string(*i);
        if (v.type() == VT_DISPATCH)
            return v.AsObject() ? "object" : "null";
        if (const auto* texts = v.AsTexts()) {
            std::string out = "[";
            for (const std::string& t : *texts)
                out += (out.size() > 1 ? " " : "") + t;
            return out + "]";
        }
        if (const auto* ints = v.AsInts()) {
            std::string out = "[";
            for (int32_t i : *ints)
                out += (out.size() > 1 ? " " : "") + std::to_string(i);
            return out + "]";
        }
        return "vt" + std::to_string(v.type());
    }

    std::string name_;
    const AutomationMember* members_;
    int count_;
    // Holds the object given to StartDebugging until Drop or destruction.
    DispatchRef bridge_;
};

} // namespace

extern "C" {

// Returns the address of a static table, valid for as long as the library is loaded.
__attribute__((visibility("default"))) const AutomationTypeLibrary* GetAutomationTypeLibrary() { return &kLibrary; }

// Parses each known class id string and compares it with the one asked for. On a match it makes a
// Recorder with that class's member table; otherwise *object stays null and
// CLASS_E_CLASSNOTAVAILABLE is returned.
__attribute__((visibility("default"))) HResult CreateAutomationObject(const Guid* clsid, IDispatch** object)
{
    struct Made {
        const char* clsid;
        const char* name;
        const AutomationMember* members;
        int count;
    };
    // Dual is served with the recorder's member table, because its dispatch half is IRecorder.
    static const Made kMade[] = {{kRecorderClsid, "Recorder", kRecorderMembers, 8},
                                 {kDualClsid, "Dual", kRecorderMembers, 8},
                                 {kLacksEndClsid, "LacksEnd", kLacksEndMembers, 2},
                                 {kZeroIdClsid, "ZeroId", kZeroIdMembers, 3}};
    *object = nullptr;
    for (const Made& made : kMade) {
        Guid guid;
        if (ParseClsidString(made.clsid, guid) && guid == *clsid) {
            *object = new Recorder(made.name, made.members, made.count);
            return S_OK;
        }
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

// What the objects took, in order; and how many objects live.
__attribute__((visibility("default"))) std::vector<std::string> TestPluginJournal(bool clear)
{
    // Returns a copy taken under the lock; clearing afterwards lets the next call see only later
    // calls.
    std::lock_guard lock(journal().mutex);
    std::vector<std::string> out = journal().lines;
    if (clear)
        journal().lines.clear();
    return out;
}

__attribute__((visibility("default"))) int TestPluginLiveObjects()
{
    // Objects constructed minus objects destroyed.
    std::lock_guard lock(journal().mutex);
    return journal().liveObjects;
}
}
