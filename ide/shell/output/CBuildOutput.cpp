/*
 * Turns build tool text into output rows, each carrying a location record when its line was parsed
 * as one. Its message target answers WM_IDE_GOTO_FIRST_ERROR by opening the first located row.
 */
#include "ide/shell/output/CBuildOutput.h"

#include "ide/build/BuildOutputText.h"
#include "ide/shell/output/IOutputHost.h"
#include "ide/shell/core/IdeMessages.h"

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
    // Without a host, an empty toolkit name is passed to the line maker.
    const std::string toolkit = Host() ? Host()->ToolkitName() : std::string();
    for (BuildOutputLine& row : MakeBuildOutputLines(text, parse, toolkit)) {
        std::unique_ptr<OutputLocation> record;
        if (row.location)
            record = std::make_unique<OutputLocation>(std::move(*row.location));
        AddLine(row.text, std::move(record));
    }
}

void CBuildOutput::GotoFirstError()
{
    // Output the tools sent before the search must be in the list when it runs.
    DeliverQueuedOutput();
    for (int row = 0; row < RowCount(); ++row) {
        // Only located lines carry a record, so the first non-null record is the first error.
        if (RowRecord(row)) {
            GotoItem(row);
            return;
        }
    }
    if (Host())
        Host()->ClearErrorLines();
}

} // namespace ide
