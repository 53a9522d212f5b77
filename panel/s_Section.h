// A section of the variable map: one icon in the panel's main view.
#pragma once

#include <string>

namespace brevik {

struct s_Section {
    int id = 0;
    int iconId = 0; // which of the five section icons, 0-4
    std::string name;
    std::string description;
};

} // namespace brevik
