// One debug-map support library: turns a toolkit's debug output into the map file that the
// debugger reads.
#pragma once

#include <string>

namespace ide {

struct DebugMapOptions {
    std::string name;           // the registry sub-key name
    std::string description;
    std::string debugMapLib;    // library file
    std::string debugMapPrefix; // put between "_" and the library's export names

    bool operator==(const DebugMapOptions&) const = default;
};

} // namespace ide
