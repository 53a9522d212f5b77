/*
 * Shows build tool output as list rows and attaches a file and line location to each row the
 * toolkit's error parser recognises. A posted go-to-first-error message jumps to the first row
 * that has a location.
 */
#include "ide/shell/CBuildOutput.h"

#include "ide/build/BuildOutputText.h"
#include "ide/build/ErrorLineParsers.h"
#include "ide/shell/IOutputHost.h"
#include "ide/shell/IdeMessages.h"

namespace ide {

CBuildOutput::CBuildOutput(QWidget* parent)
    : COutputListView(parent), target_([this](const platform::Message& m) -> intptr_t {
          if (m.id == WM_IDE_GOTO_FIRST_ERROR)
              GotoFirstError();
          return 0;
      })
{
    setObjectName(QStringLiteral("BuildOutput"));
}

void CBuildOutput::AddText(const std::string& text, bool parse)
{
    for (const std::string& line : SplitOutputText(text))
        AddOutputLine(line, parse);
}

void CBuildOutput::AddOutputLine(const std::string& line, bool parse)
{
    std::unique_ptr<OutputLocation> record;
    std::string file;
    int lineNo = -1;
    // Parsing uses the host's toolkit name, or an empty name when there is no host.
    if (parse && ParseErrorLocation(Host() ? Host()->ToolkitName() : std::string(), line, file, lineNo))
        record = std::make_unique<OutputLocation>(OutputLocation{lineNo, 0, file});
    AddLine(line, std::move(record));
}

void CBuildOutput::GotoFirstError()
{
    // Output the tools sent before the search must be in the list when it runs.
    DeliverQueuedOutput();
    for (int row = 0; row < RowCount(); ++row) {
        if (RowRecord(row)) {
            GotoItem(row);
            return;
        }
    }
    // When no row has a location, the host's error line marks are cleared.
    if (Host())
        Host()->ClearErrorLines();
}

} // namespace ide
