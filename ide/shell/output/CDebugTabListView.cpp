#include "ide/shell/output/CDebugTabListView.h"

#include "ide/settings/PathHelpers.h"

namespace ide {

std::vector<std::string> SplitDebugText(const std::string& text)
{
    // Not the shared line splitter: a CR before the line feed stays in the row.
    return SplitText(text, '\n');
}

CDebugTabListView::CDebugTabListView(QWidget* parent) : COutputListView(parent)
{
    setObjectName(QStringLiteral("DebugOutput"));
}

void CDebugTabListView::AddLine(const std::string& text, std::unique_ptr<OutputLocation> record)
{
    for (const std::string& row : SplitDebugText(text))
        COutputListView::AddLine(row, record ? std::make_unique<OutputLocation>(*record) : nullptr);
}

} // namespace ide
