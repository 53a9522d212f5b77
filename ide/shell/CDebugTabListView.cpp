/*
 * Splits debug text at newlines into output list rows, and gives each row its own copy of the
 * location.
 */
#include "ide/shell/CDebugTabListView.h"

std::vector<std::string> SplitDebugText(const std::string& text)
{
    std::vector<std::string> rows;
    std::size_t pos = 0;
    // Lines end only at '\n'; a trailing newline adds no empty row, and empty text gives none. For
    // example, "a\n\nb\n" gives "a", "", "b".
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            rows.push_back(text.substr(pos));
            break;
        }
        rows.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return rows;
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
