// The location an output line names: a file and a 1-based line number. A located line of an
// output pane owns one; `marked` is set while it is the pane's current located line.
#pragma once

#include <string>

namespace ide {

struct OutputLocation {
    int line = 0;
    int marked = 0;
    std::string file;

    bool operator==(const OutputLocation&) const = default;
};

} // namespace ide
