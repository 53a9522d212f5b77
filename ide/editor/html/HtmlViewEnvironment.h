// What the browser behind the HTML view needs before it starts: Qt WebEngine's Chromium will
// not run as root inside its sandbox, and in containers and CI (offscreen) the namespaces the
// sandbox needs are often missing; without a display there is no GPU to use either.
#pragma once

namespace ide {

// Turns the sandbox off when running as root or offscreen (QTWEBENGINE_DISABLE_SANDBOX) and
// the GPU off when offscreen (--disable-gpu in QTWEBENGINE_CHROMIUM_FLAGS); values the user
// set stay. Call it at start-up, before the Qt application and before any thread exists.
void PrepareHtmlViewEnvironment();

} // namespace ide
