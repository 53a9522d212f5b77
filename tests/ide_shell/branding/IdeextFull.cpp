// A branding library that exports every entry: registry roots, name, About texts, icon and
// splash screen. Its texts live in the library's own memory, so a caller that keeps a
// pointer instead of a copy reads freed memory once the library is unloaded.
#include <string>

namespace {
std::string g_icon;
int g_splashShown = 0;
} // namespace

extern "C" {
const char* HKLMRegKey() { return "SOFTWARE\\Acme Devices\\Widget"; }
const char* HKCURegKey() { return "SOFTWARE\\Acme\\Widget"; }
const char* GetAppName() { return "Widget"; }
const char* Copyright() { return "Copyright (C) Acme Devices"; }
const char* EmailAddress() { return "help@acme.example"; }
const char* WebAddress() { return nullptr; } // a null text leaves the built-in one
const char* GetIcon(const char* module)
{
    std::string path = module;
    g_icon = path.substr(0, path.rfind('/')) + "/widget.png";
    return g_icon.c_str();
}
void ShowSplashScreen(const char*) { ++g_splashShown; }
int SplashShownCount() { return g_splashShown; }
}
