/*
 * The pane number only picks the object name: every value other than IDE_PANE_FIND2 gets the first
 * pane's name.
 */
#include "ide/shell/output/CFindFileListView.h"

#include "ide/shell/core/IdeMessages.h"

namespace ide {

CFindFileListView::CFindFileListView(int pane, QWidget* parent) : COutputListView(parent)
{
    setObjectName(pane == IDE_PANE_FIND2 ? QStringLiteral("FindInFiles2") : QStringLiteral("FindInFiles1"));
    setAccessibleName(QStringLiteral("Find in Files Output"));
}

} // namespace ide
