// The optional branding library "ideext" (product name, registry roots, icon, splash screen,
// About texts). It is looked for in the program's folder only, never on the library path or
// in the current folder, so that a library planted elsewhere cannot take over the program's
// settings. Its absence is harmless. Texts it returns are copied at once, so they stay valid
// after the library is unloaded.
#pragma once

#include "platform/DynamicLibrary.h"

#include <optional>
#include <string>

namespace ide {

class BrandingLibrary {
public:
    // Loads libideext.so from programFolder when it is there; unloaded with the object.
    explicit BrandingLibrary(const std::string& programFolder);

    bool IsLoaded() const { return library_.has_value(); }

    // An export taking nothing and returning a text ("_GetAppName@0"); nullopt when the
    // export is missing or returns null.
    std::optional<std::string> Text(const char* exportName) const;
    // The exports that take the library's module ("_GetIcon@4", "_ShowSplashScreen@4") are
    // handed the library's path, from which it finds its own files.
    std::optional<std::string> TextForModule(const char* exportName) const;
    // False when the export is missing.
    bool CallWithModule(const char* exportName) const;

private:
    std::optional<platform::DynamicLibrary> library_;
};

} // namespace ide
