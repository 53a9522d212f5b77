/*
 * Keeps the rows in a vector; record() checks the row range and hands out a non-owning pointer,
 * which is null for unlocated rows.
 */
#include "ide/shell/output/OutputLinesModel.h"

namespace ide {

void OutputLinesModel::append(std::string text, std::unique_ptr<OutputLocation> record)
{
    rows_.push_back({std::move(text), std::move(record)});
}

OutputLocation* OutputLinesModel::record(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return rows_[row].record.get();
}

} // namespace ide
