// The Build pane: tool output added by the build engine and the process runner, each line
// offered to the toolkit's error-line parsers; a line that names a file and line number
// becomes a located row. After a compile the engine posts WM_IDE_GOTO_FIRST_ERROR to it.
#pragma once

#include "ide/shell/output/COutputListView.h"
#include "ide/build/IBuildOutputSink.h"
#include "platform/Messages.h"

namespace ide {

class CBuildOutput : public COutputListView, public IBuildOutputSink {
    Q_OBJECT
public:
    explicit CBuildOutput(QWidget* parent = nullptr);

    // The rows of MakeBuildOutputLines: a flood of output keeps its start, its end and
    // every located row.
    void AddText(const std::string& text, bool parse) override;

    // Where WM_IDE_GOTO_FIRST_ERROR is posted.
    platform::WindowHandle Handle() const { return target_.handle(); }
    // WM_IDE_GOTO_FIRST_ERROR: the output still queued is added first, then the first
    // located row is opened; with none, every source document loses its error line.
    void GotoFirstError();

private:
    platform::MessageTarget target_;
};

} // namespace ide
