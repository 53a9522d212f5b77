// Where the debug map's texts go: the Debug pane in the program, a recorder in tests.
#pragma once

#include <string>

namespace ide {

class IDebugTextSink {
public:
    virtual ~IDebugTextSink() = default;
    // Appends a text (it may hold several lines) to the Debug pane.
    virtual void AppendDebugText(const std::string& text) = 0;
};

} // namespace ide
