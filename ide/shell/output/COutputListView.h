// One pane of the output window: rows of tool and program output, some of them located (a
// file and line). The located rows are walked with Goto Next/Prev Error and opened by a
// double click; the current one is painted highlighted.
#pragma once

#include "ide/shell/output/CListViewEx.h"
#include "ide/shell/output/OutputLinesModel.h"
#include "ide/build/OutputLocation.h"

#include <QElapsedTimer>

#include <memory>
#include <string>

namespace ide {

class IOutputHost;

class COutputListView : public CListViewEx {
    Q_OBJECT
public:
    explicit COutputListView(QWidget* parent = nullptr);

    void SetHost(IOutputHost* host) { host_ = host; }
    IOutputHost* Host() const { return host_; }

    // Carriage returns go, tabs become eight blanks; with a record the row is located.
    virtual void AddLine(const std::string& text, std::unique_ptr<OutputLocation> record);
    void ClearAll();
    // Unmarks every marked row; returns the row count.
    int UnmarkAll();
    bool HasErrors() const;
    bool HasCurrentError() const;

    // Opens a located row through the project's lookup of its file; nothing for a row
    // without a record.
    void GotoItem(int index);
    // The next / previous located row after / before the current one, wrapping once.
    void GotoNextError();
    void GotoPrevError();

    int RowCount() const { return model_.rowCount(); }
    const std::string& RowText(int row) const { return model_.text(row); }
    const OutputLocation* RowRecord(int row) const { return model_.record(row); }
    int CurrentIndex() const { return current_; }

    int ItemCount() const override { return model_.rowCount(); }
    QString ItemText(int row) const override;
    bool IsRowHighlighted(int row, bool selected) const override;
    bool ShowFocusRect() const override { return false; }
    // Opens the row when it is located; elsewhere it does nothing.
    void RowDoubleClicked(int row) override;

private:
    // Marks the row as current and brings it into view; the caller opens its file.
    void markCurrent(int row);
    // Opens the record's file, resolved by the project, at its line.
    void openRecord(const OutputLocation& record);
    void showNewRow();

    OutputLinesModel model_;
    IOutputHost* host_ = nullptr;
    int current_ = -1;
    bool hasErrors_ = false;
    QElapsedTimer lastPaint_;
};

} // namespace ide
