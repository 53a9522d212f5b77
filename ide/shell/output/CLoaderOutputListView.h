// The Loader pane: a loader's texts may hold several lines; each becomes a row, and a
// location record goes with the first of them.
#pragma once

#include "ide/shell/output/COutputListView.h"

namespace ide {

class CLoaderOutputListView : public COutputListView {
    Q_OBJECT
public:
    using COutputListView::COutputListView;

    void AddLine(const std::string& text, std::unique_ptr<OutputLocation> record) override;
};

} // namespace ide
