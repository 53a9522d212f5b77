// A subsection of the variable map: one group of a section's variables in the property grid.
#pragma once

#include <string>

namespace brevik {

struct s_SubSection {
    int id = 0;
    std::string name;
};

} // namespace brevik
