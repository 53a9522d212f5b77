// What a plug-in library exports (plain C names, no decoration): its type information, a
// table of the types it describes, and the factory of its classes. README.md in this folder
// is the whole contract.
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/automation/Guid.h"

#include <cstdint>

namespace platform::automation {

// Kinds of described types, numbered as automation numbers them.
inline constexpr int32_t TKIND_INTERFACE = 3; // a dual interface: its dispatch half is another type
inline constexpr int32_t TKIND_DISPATCH = 4;  // a dispatch interface: members with ids
inline constexpr int32_t TKIND_COCLASS = 5;   // a class: the interfaces it implements

struct AutomationMember {
    const char* name;           // compared without regard to case
    DispId id;                  // unique in its type; 0 and -1 are not valid member ids
    const VarType* paramTypes;  // in declared order
    int32_t paramCount;
};

struct AutomationType {
    const char* name;
    const char* guid; // registry text form
    int32_t kind;
    const AutomationMember* members; // TKIND_DISPATCH
    int32_t memberCount;
    const int32_t* implemented; // TKIND_COCLASS: indices in the library's type table
    int32_t implementedCount;
    int32_t dispatchHalf; // TKIND_INTERFACE: index of its dispatch half; -1 none
};

struct AutomationTypeLibrary {
    int32_t version; // kAutomationTypeLibraryVersion
    const AutomationType* types;
    int32_t typeCount;
};

inline constexpr int32_t kAutomationTypeLibraryVersion = 1;

// The two exports, by these names.
inline constexpr const char* kTypeLibraryExport = "GetAutomationTypeLibrary";
inline constexpr const char* kCreateObjectExport = "CreateAutomationObject";
using GetAutomationTypeLibraryFunction = const AutomationTypeLibrary*();
// S_OK with *object holding one reference owned by the caller, or CLASS_E_CLASSNOTAVAILABLE.
using CreateAutomationObjectFunction = HResult(const Guid* clsid, IDispatch** object);

} // namespace platform::automation
