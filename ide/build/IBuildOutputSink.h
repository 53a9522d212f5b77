// The Build pane as the build engine and the process runner see it: a place to add tool
// output and messages, line by line, with or without looking for error locations. The output
// window implements it; batch builds and tests have their own.
#pragma once

#include <string>

namespace ide {

class IBuildOutputSink {
public:
    virtual ~IBuildOutputSink() = default;
    // Adds the text split into lines (see SplitOutputText); with parse, each line is offered
    // to the error-line parsers and a line that names a file and line number is located. A
    // pane on the screen keeps of a long text what MakeBuildOutputLines keeps.
    virtual void AddText(const std::string& text, bool parse) = 0;
};

} // namespace ide
