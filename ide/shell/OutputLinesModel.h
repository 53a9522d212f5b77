// The rows of an output pane: each a text and, for a located line, the location record it
// owns. Rows are only appended or cleared all at once.
#pragma once

#include "ide/shell/OutputLocation.h"

#include <QAbstractListModel>

#include <memory>
#include <string>
#include <vector>

class OutputLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void append(const std::string& text, std::unique_ptr<OutputLocation> record);
    void clear();
    // The row's record, or null (also for a row outside the list).
    OutputLocation* record(int row) const;
    const std::string& text(int row) const { return rows_.at(row).text; }
    // Repaints one row (after its marked flag changed).
    void rowChanged(int row);

private:
    struct Row {
        std::string text;
        std::unique_ptr<OutputLocation> record;
    };
    std::vector<Row> rows_;
};
