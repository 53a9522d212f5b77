/*
 * Sets WebEngine environment variables before the browser starts, depending on whether a display
 * is present and whether the process runs as root.
 */
#include "ide/editor/html/HtmlViewEnvironment.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace ide {

namespace {

bool IsOffscreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform) {
        const std::string name = platform;
        if (name.starts_with("offscreen") || name.starts_with("minimal"))
            return true;
    }
    // Even without an offscreen or minimal platform, having neither an X11 nor a Wayland display
    // also counts as offscreen.
    return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
}

} // namespace

void PrepareHtmlViewEnvironment()
{
    const bool offscreen = IsOffscreen();
    if (offscreen || geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (!offscreen)
        return;
    std::string flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") ? std::getenv("QTWEBENGINE_CHROMIUM_FLAGS") : "";
    if (flags.find("--disable-gpu") != std::string::npos)
        return;
    flags += flags.empty() ? "--disable-gpu" : " --disable-gpu";
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

} // namespace ide
