// The settings store the dialogs' tests work on: the kit's records, read from the hives the
// test points at the kit's machine hive, with the simulator library of the build tree; and the
// simulators' device lists as the IDE gives them to the pages.
#pragma once

#include "ide/debugger/SimDeviceCatalogue.h"
#include "ide/settings/COptions.h"
#include "tests/common/TestSupport.h"

#include <memory>

namespace ide {

inline std::unique_ptr<COptions> LoadKitOptions()
{
    auto options = std::make_unique<COptions>((testsupport::binaryDir() / "bin").string());
    options->Load();
    // The simulator library of the build tree, wherever the test program runs.
    for (DebuggerOptions& d : options->debuggers)
        if (d.debuggerLib == "sim51")
            d.debuggerLib = (testsupport::binaryDir() / "bin" / "libsim51.so").string();
    return options;
}

inline const ISimDeviceCatalogue& KitSimDevices()
{
    static const SimDeviceCatalogue catalogue;
    return catalogue;
}

} // namespace ide
