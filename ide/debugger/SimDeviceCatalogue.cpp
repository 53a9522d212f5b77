/*
 * Opens a debugger's simulator library for the settings pages' device lists and hands it back only
 * once it has loaded.
 */
#include "ide/debugger/SimDeviceCatalogue.h"

#include "ide/debugger/CIdeSimLibrary.h"

namespace ide {

std::unique_ptr<ISimDevices> SimDeviceCatalogue::Open(const std::string& debuggerName,
                                                       const std::string& libraryFile) const
{
    auto library = std::make_unique<CIdeSimLibrary>(debuggerName, libraryFile);
    // On a failed load the library is destroyed here and the caller gets null.
    if (!library->Load())
        return nullptr;
    return library;
}

} // namespace ide
