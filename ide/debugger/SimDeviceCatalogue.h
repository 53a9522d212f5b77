// The settings pages' device lists over the debuggers' simulator libraries: each library
// opened is a CIdeSimLibrary, loaded.
#pragma once

#include "ide/settings/ISimDeviceCatalogue.h"

namespace ide {

class SimDeviceCatalogue : public ISimDeviceCatalogue {
public:
    std::unique_ptr<ISimDevices> Open(const std::string& debuggerName, const std::string& libraryFile) const override;
};

} // namespace ide
