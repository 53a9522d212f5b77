/*
 * A flat list model whose rows each hold a text and an optional location record that the row owns.
 * append reports one inserted row at the end, and clear resets the whole model.
 */
#include "ide/shell/OutputLinesModel.h"

int OutputLinesModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent has no children, which keeps the list one level deep.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant OutputLinesModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    return QString::fromStdString(rows_[index.row()].text);
}

void OutputLinesModel::append(const std::string& text, std::unique_ptr<OutputLocation> record)
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    rows_.push_back({text, std::move(record)});
    endInsertRows();
}

void OutputLinesModel::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

OutputLocation* OutputLinesModel::record(int row) const
{
    // A row outside the list gives null here, whereas text() throws for such a row because it goes
    // through at().
    if (row < 0 || row >= rowCount())
        return nullptr;
    return rows_[row].record.get();
}

void OutputLinesModel::rowChanged(int row)
{
    const QModelIndex i = index(row);
    emit dataChanged(i, i);
}
