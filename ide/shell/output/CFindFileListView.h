// The two Find in Files panes of the output window: one column of hits, "Find in Files
// Output", without a focus rectangle. Adding rows, opening a hit (double click, F4,
// Shift+F4) and walking the hits are those of every output pane.
#pragma once

#include "ide/shell/output/COutputListView.h"

namespace ide {

class CFindFileListView : public COutputListView {
    Q_OBJECT
public:
    // pane: IDE_PANE_FIND1 or IDE_PANE_FIND2.
    CFindFileListView(int pane, QWidget* parent = nullptr);
};

} // namespace ide
