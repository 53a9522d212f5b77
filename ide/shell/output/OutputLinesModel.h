// The rows of an output pane: each a text and, for a located line, the location record it
// owns. Rows are only appended or cleared all at once.
#pragma once

#include "ide/build/OutputLocation.h"

#include <memory>
#include <string>
#include <vector>

namespace ide {

class OutputLinesModel {
public:
    int rowCount() const { return static_cast<int>(rows_.size()); }
    void append(std::string text, std::unique_ptr<OutputLocation> record);
    void clear() { rows_.clear(); }
    // The row's record, or null (also for a row outside the list).
    OutputLocation* record(int row) const;
    const std::string& text(int row) const { return rows_.at(row).text; }

private:
    struct Row {
        std::string text;
        std::unique_ptr<OutputLocation> record;
    };
    std::vector<Row> rows_;
};

} // namespace ide
