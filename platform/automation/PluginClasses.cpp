/*
 * Resolves a ProgID to a class id and a plug-in library path from default values of the classes
 * hive, then makes an object through that library's factory. FindPluginTypeInfo uses the ProgID's
 * own Clsid key when it exists and otherwise falls back to findByLibraryPrefix, which takes the
 * class id from the library's type description. CreatePluginObject builds on either result and
 * loads the library through TypeLibrary's per-path cache.
 */
#include "platform/automation/PluginClasses.h"

#include "platform/Registry.h"
#include "platform/automation/TypeLibrary.h"

#include <optional>
#include <strings.h>

namespace platform::automation {

namespace {

// The default value of a key of the classes hive.
std::optional<std::string> classesValue(const std::string& path)
{
    auto key = RegKey::open(Hive::ClassesRoot, path);
    return key ? key->readString("") : std::nullopt;
}

// Stores the message only when the caller asked for one, so each failure path can return its
// result in one statement.
bool failed(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

std::optional<std::string> inprocServer(const std::string& clsidText)
{
    return classesValue("CLSID\\" + clsidText + "\\InprocServer32");
}

// "<library>.<class>" found by class name in the type library of the first registered key
// that starts with "<library>.".
bool findByLibraryPrefix(const std::string& progId, Guid* clsid, std::string* serverPath, std::string* error)
{
    const std::string notRegistered = "The plug-in class '" + progId + "' is not registered.";
    // For "Tools.Widget" the prefix is "Tools." with its dot, so a key "ToolsX.A" does not match,
    // and the class name is "Widget".
    const size_t dot = progId.find('.');
    if (dot == std::string::npos)
        return failed(error, notRegistered);
    const std::string prefix = progId.substr(0, dot + 1);
    const std::string className = progId.substr(dot + 1);
    auto root = RegKey::open(Hive::ClassesRoot, "");
    if (!root)
        return failed(error, notRegistered);
    // Only the first key starting with the prefix, compared without regard to case, is examined;
    // any failure on it ends the search instead of trying the next key.
    for (const std::string& name : root->subKeyNames()) {
        if (name.size() < prefix.size() || ::strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) != 0)
            continue;
        auto clsidText = classesValue(name + "\\Clsid");
        auto server = clsidText ? inprocServer(*clsidText) : std::nullopt;
        if (!server)
            return failed(error, notRegistered);
        // The path is written before the library is loaded, so a caller may receive it even when
        // false follows.
        if (serverPath)
            *serverPath = *server;
        std::string why;
        auto library = TypeLibrary::Load(*server, &why);
        if (!library)
            return failed(error, "The plug-in library of '" + progId + "' " + why);
        auto type = library->FindName(className);
        if (!type)
            return failed(error, "The plug-in library '" + *server + "' describes no class '" + className + "'.");
        if (clsid)
            *clsid = type->Attributes().guid;
        return true;
    }
    return failed(error, notRegistered);
}

} // namespace

bool FindPluginTypeInfo(const std::string& progId, Guid* clsid, std::string* serverPath, std::string* error)
{
    auto clsidText = classesValue(progId + "\\Clsid");
    if (!clsidText)
        return findByLibraryPrefix(progId, clsid, serverPath, error);
    Guid guid;
    if (!ParseClsidString(*clsidText, guid))
        return failed(error, "The plug-in class '" + progId + "' has a bad class id: '" + *clsidText + "'.");
    if (clsid)
        *clsid = guid;
    // *clsid is already set at this point, so it is filled even on the failures below;
    // LocalServer32 only selects which message is given.
    if (auto server = inprocServer(*clsidText)) {
        if (serverPath)
            *serverPath = *server;
        return true;
    }
    if (classesValue("CLSID\\" + *clsidText + "\\LocalServer32"))
        return failed(error, "The plug-in class '" + progId +
                                 "' is registered as a program of its own (LocalServer32); only plug-in libraries "
                                 "(InprocServer32) can be used.");
    return failed(error, "The plug-in class '" + progId + "' names no plug-in library (InprocServer32).");
}

DispatchRef CreatePluginObject(const std::string& progId, std::string* error)
{
    Guid clsid;
    std::string server;
    if (!FindPluginTypeInfo(progId, &clsid, &server, error))
        return {};
    std::string why;
    // On the prefix path the library was loaded already, and this call returns the cached entry.
    auto library = TypeLibrary::Load(server, &why);
    if (!library) {
        failed(error, "The plug-in library of '" + progId + "' " + why);
        return {};
    }
    CreateAutomationObjectFunction* create = library->Factory();
    IDispatch* object = nullptr;
    // A missing factory, a result other than S_OK or a null object all count as failure; an object
    // returned alongside a failure is released first so its reference is not lost.
    if (!create || create(&clsid, &object) != S_OK || !object) {
        if (object)
            object->Release();
        failed(error, "The plug-in library '" + server + "' does not make objects of '" + progId + "'.");
        return {};
    }
    return DispatchRef::Adopt(object);
}

} // namespace platform::automation
