// The texts a branding library may change: the machine registry key path, the application's
// name, the About box's texts and the icon (a path to an image file; empty when none).
#pragma once

#include <string>

namespace ide {

struct Branding {
    std::string machineRegistryKey = "SOFTWARE\\Quelmar Electronics\\Tessaly";
    std::string applicationName;
    std::string copyright = "Copyright (C) Quelmar Electronics";
    std::string emailAddress = "support@quelmar.example";
    std::string webAddress = "https://www.quelmar.example/tessaly";
    std::string icon;
};

} // namespace ide
