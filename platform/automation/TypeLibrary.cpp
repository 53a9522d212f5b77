/*
 * Loads plug-in libraries, checks the type tables each one exports, and serves those tables
 * through TypeLibrary and TypeInfo handles. Load validates the description once, records each
 * type's parsed guid and its name in vectors parallel to the exported table, and caches the result
 * by path under a mutex. Every handle shares that record through a shared_ptr and picks one type
 * by its index. Lookups by name, guid and member name scan linearly and take the first match.
 */
#include "platform/automation/TypeLibrary.h"

#include "platform/DynamicLibrary.h"
#include "platform/StringHelpers.h"

#include <map>
#include <mutex>
#include <vector>

namespace platform::automation {

// Index t of guids and names describes description->types[t]; TypeInfo indexes all three with its
// index_.
struct TypeInfo::Library {
    std::shared_ptr<DynamicLibrary> file;
    const AutomationTypeLibrary* description = nullptr;
    std::vector<Guid> guids;        // of each type
    std::vector<std::string> names; // of each type
};

namespace {

bool sameNoCase(const char* a, const std::string& b) { return a && equalsNoCase(a, b); }

// Checks what a library describes, so that nothing read later points out of its tables.
bool checkDescription(const AutomationTypeLibrary* d, std::vector<Guid>& guids, std::string& why)
{
    // A non-zero type count needs a table; zero types with a null table is accepted and gives an
    // empty library.
    if (!d || d->version != kAutomationTypeLibraryVersion || d->typeCount < 0 || (d->typeCount > 0 && !d->types)) {
        why = "its type information is missing or of another version";
        return false;
    }
    auto validIndex = [&](int32_t i) { return i >= 0 && i < d->typeCount; };
    for (int32_t t = 0; t < d->typeCount; ++t) {
        const AutomationType& type = d->types[t];
        Guid guid;
        // Counts must be non-negative, a pointer may be null only when its count is zero, and
        // dispatchHalf is -1 or a valid table index.
        const bool shaped = type.name && type.guid && ParseClsidString(type.guid, guid) && type.memberCount >= 0 &&
                            (type.memberCount == 0 || type.members) && type.implementedCount >= 0 &&
                            (type.implementedCount == 0 || type.implemented) &&
                            (type.dispatchHalf == -1 || validIndex(type.dispatchHalf));
        bool inside = shaped;
        for (int32_t i = 0; inside && i < type.implementedCount; ++i)
            inside = validIndex(type.implemented[i]);
        // Member ids and parameter type values are not looked at, only that each member has a name
        // and that its parameter array exists when its count needs one.
        for (int32_t m = 0; inside && m < type.memberCount; ++m)
            inside = type.members[m].name && type.members[m].paramCount >= 0 &&
                     (type.members[m].paramCount == 0 || type.members[m].paramTypes);
        if (!inside) {
            why = "its type information describes type " + std::to_string(t) + " badly";
            return false;
        }
        guids.push_back(guid);
    }
    return true;
}

// Loaded libraries by path: never unloaded, since objects made from them may still live.
struct LoadedLibraries {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const TypeInfo::Library>> byPath;
};

LoadedLibraries& loaded()
{
    // Never deleted, so lookups made during static destruction still find it.
    static LoadedLibraries* libraries = new LoadedLibraries; // outlives every static object
    return *libraries;
}

} // namespace

const AutomationType& TypeInfo::Type() const { return library_->description->types[index_]; }

const std::string& TypeInfo::Name() const { return library_->names[index_]; }

TypeAttr TypeInfo::Attributes() const
{
    const AutomationType& type = Type();
    // implementedCount is reported for classes only; other kinds show 0 even when their table has
    // entries.
    return {library_->guids[index_], type.kind, type.kind == TKIND_COCLASS ? type.implementedCount : 0};
}

std::optional<TypeInfo> TypeInfo::ImplementedType(int index) const
{
    const AutomationType& type = Type();
    if (index == -1) {
        if (type.kind != TKIND_INTERFACE || type.dispatchHalf < 0)
            return std::nullopt;
        return TypeInfo(library_, type.dispatchHalf);
    }
    if (type.kind != TKIND_COCLASS || index < 0 || index >= type.implementedCount)
        return std::nullopt;
    return TypeInfo(library_, type.implemented[index]);
}

HResult TypeInfo::GetIDsOfNames(const std::string& name, DispId* id) const
{
    const AutomationType& type = Type();
    // The first member whose name matches wins; on a miss *id is still set, to DISPID_UNKNOWN.
    for (int32_t m = 0; m < type.memberCount; ++m)
        if (sameNoCase(type.members[m].name, name)) {
            *id = type.members[m].id;
            return S_OK;
        }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

std::optional<TypeLibrary> TypeLibrary::Load(const std::string& serverPath, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "'" + serverPath + "': " + why + ".";
        return std::nullopt;
    };
    LoadedLibraries& libraries = loaded();
    // The lock spans the whole load, so two threads loading the same path at once load the file
    // once and the second gets the cached entry.
    std::lock_guard lock(libraries.mutex);
    if (auto it = libraries.byPath.find(serverPath); it != libraries.byPath.end())
        return TypeLibrary(it->second);
    std::string loadError;
    auto file = DynamicLibrary::load(serverPath, &loadError);
    if (!file)
        return fail("cannot be loaded (" + loadError + ")");
    auto describe = file->function<GetAutomationTypeLibraryFunction>(kTypeLibraryExport);
    if (!describe)
        return fail(std::string("exports no ") + kTypeLibraryExport);
    auto library = std::make_shared<TypeInfo::Library>();
    // The description is read while `file` still holds the library loaded. `file` moves into the
    // record only after the checks pass, and a failed load is not cached, so a later call tries
    // again.
    library->description = describe();
    std::string why;
    if (!checkDescription(library->description, library->guids, why))
        return fail(why);
    // Names are copied into std::string, so later lookups compare against these copies rather than
    // the exported strings.
    for (int32_t t = 0; t < library->description->typeCount; ++t)
        library->names.emplace_back(library->description->types[t].name);
    library->file = std::make_shared<DynamicLibrary>(std::move(*file));
    libraries.byPath.emplace(serverPath, library);
    return TypeLibrary(library);
}

std::optional<TypeInfo> TypeLibrary::FindName(const std::string& name) const
{
    for (size_t t = 0; t < library_->names.size(); ++t)
        if (sameNoCase(library_->names[t].c_str(), name))
            return TypeInfo(library_, static_cast<int>(t));
    return std::nullopt;
}

std::optional<TypeInfo> TypeLibrary::GetTypeInfoOfGuid(const Guid& guid) const
{
    for (size_t t = 0; t < library_->guids.size(); ++t)
        if (library_->guids[t] == guid)
            return TypeInfo(library_, static_cast<int>(t));
    return std::nullopt;
}

CreateAutomationObjectFunction* TypeLibrary::Factory() const
{
    return library_->file->function<CreateAutomationObjectFunction>(kCreateObjectExport);
}

void GetDispatchTypeInfo(TypeInfo& info, TypeAttr& attr)
{
    if (attr.kind == TKIND_INTERFACE) {
        if (auto half = info.ImplementedType(-1)) {
            attr = half->Attributes();
            info = *half;
        }
        return;
    }
    if (attr.kind != TKIND_COCLASS)
        return;
    // Implemented types that are dual interfaces are passed over rather than followed to their
    // dispatch half; only a type that is itself TKIND_DISPATCH is taken.
    for (int i = 0; i < attr.implementedCount; ++i) {
        auto implemented = info.ImplementedType(i);
        if (!implemented)
            continue;
        TypeAttr implementedAttr = implemented->Attributes();
        if (implementedAttr.kind == TKIND_DISPATCH) {
            attr = implementedAttr;
            info = *implemented;
            return;
        }
    }
}

} // namespace platform::automation
