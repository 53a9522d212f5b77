// The type information a plug-in library exports, read through the shapes automation gives
// it: a library of types found by name or guid, each type's attributes, the types a class
// implements, and its members' ids by name. Libraries stay loaded once loaded: objects made
// from them may live anywhere in the program.
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/automation/Guid.h"
#include "platform/automation/PluginLibrary.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class DynamicLibrary;
}

namespace platform::automation {

struct TypeAttr {
    Guid guid;
    int32_t kind = 0;
    int32_t implementedCount = 0;
};

class TypeInfo {
public:
    TypeAttr Attributes() const;
    const std::string& Name() const;
    // The implemented type at that index (TKIND_COCLASS), or with -1 the dispatch half of a
    // dual interface; nullopt when there is none.
    std::optional<TypeInfo> ImplementedType(int index) const;
    // The member's id by name, without regard to case; DISP_E_UNKNOWNNAME when missing.
    HResult GetIDsOfNames(const std::string& name, DispId* id) const;

    struct Library; // what a loaded library holds; TypeLibrary.cpp has it

private:
    friend class TypeLibrary;
    TypeInfo(std::shared_ptr<const Library> library, int index) : library_(std::move(library)), index_(index) {}
    const AutomationType& Type() const;

    std::shared_ptr<const Library> library_;
    int index_ = 0;
};

class TypeLibrary {
public:
    // The type library of a plug-in library file (loaded once per path). nullopt, with
    // *error saying why, when the file cannot be loaded, lacks the export or describes its
    // types badly.
    static std::optional<TypeLibrary> Load(const std::string& serverPath, std::string* error = nullptr);

    std::optional<TypeInfo> FindName(const std::string& name) const; // without regard to case
    std::optional<TypeInfo> GetTypeInfoOfGuid(const Guid& guid) const;
    // The library file's own factory (CreateAutomationObject), or null.
    CreateAutomationObjectFunction* Factory() const;

private:
    explicit TypeLibrary(std::shared_ptr<const TypeInfo::Library> library) : library_(std::move(library)) {}
    std::shared_ptr<const TypeInfo::Library> library_;
};

// Replaces the pair in place by the type information and attributes of the dispatch
// interface behind it: a class's first implemented dispatch interface, the dispatch half of
// a dual interface. Unchanged when there is none, or for any other kind.
void GetDispatchTypeInfo(TypeInfo& info, TypeAttr& attr);

} // namespace platform::automation
