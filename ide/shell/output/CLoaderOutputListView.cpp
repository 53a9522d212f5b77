/*
 * Splits a loader's text at each '\n' and adds every piece as its own row. The record is moved
 * into the first call, so the later rows get none.
 */
#include "ide/shell/output/CLoaderOutputListView.h"

namespace ide {

void CLoaderOutputListView::AddLine(const std::string& text, std::unique_ptr<OutputLocation> record)
{
    size_t pos = 0;
    for (;;) {
        const size_t end = text.find('\n', pos);
        // "a\nb\n" gives the rows "a", "b" and an empty one, and an empty text still adds one
        // empty row.
        COutputListView::AddLine(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos),
                                 std::move(record));
        if (end == std::string::npos)
            return;
        pos = end + 1;
    }
}

} // namespace ide
