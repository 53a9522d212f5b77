// Plug-in classes as the classes hive registers them: "<ProgID>\Clsid" names the class id,
// "CLSID\{...}\InprocServer32" the plug-in library that serves it. A ProgID without a
// "Clsid" key is looked for as "<library>.<class>" in the type library of the first
// registered key that starts with "<library>.". A class registered only as a program of its
// own ("LocalServer32") is refused: plug-ins here are libraries loaded into the program.
#pragma once

#include "platform/automation/Dispatch.h"
#include "platform/automation/Guid.h"

#include <string>

namespace platform::automation {

// True when the ProgID's class id and plug-in library were found; either output may be
// null. False with *error saying why (when given) otherwise.
bool FindPluginTypeInfo(const std::string& progId, Guid* clsid, std::string* serverPath, std::string* error = nullptr);

// A new object of the ProgID's class, one reference owned by the caller; empty, with *error
// saying why, when the class cannot be found or its library does not make it.
DispatchRef CreatePluginObject(const std::string& progId, std::string* error = nullptr);

} // namespace platform::automation
