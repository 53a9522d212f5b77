/*
 * Ties the hex edit control to an IdeHexEditModel and narrows its menu. GoTo asks the model to
 * move, and the base control's menu keeps Copy, which needs a selection, and Select All.
 */
#include "ide/debugger/ui/CIdeHexEdit.h"

#include <QAction>
#include <QMenu>

namespace ide {

CIdeHexEdit::CIdeHexEdit(QWidget* parent) : CHexEditCtrl(std::make_unique<IdeHexEditModel>(), parent)
{
    setObjectName(QStringLiteral("HexEdit%1").arg(kControlId));
}

IdeHexEditModel& CIdeHexEdit::IdeModel()
{
    // Made with an IdeHexEditModel above.
    return static_cast<IdeHexEditModel&>(EditModel());
}

void CIdeHexEdit::GoTo(uint32_t address)
{
    // The model reports whether it moved; only then does Changed sync the scroll bars and caret
    // and repaint.
    if (IdeModel().GoTo(address))
        Changed();
}

QMenu* CIdeHexEdit::MakeContextMenu()
{
    // With no data there is no menu; the caller gets null.
    if (Model().GetLength() == 0)
        return nullptr;
    QMenu* menu = CHexEditCtrl::MakeContextMenu();
    // Only Copy (with a selection) and Select All do anything here.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const MenuItem item = ItemOf(action);
        if (item == MenuItem::kCopy)
            action->setEnabled(IsSelected());
        else if (item != MenuItem::kSelectAll)
            action->setEnabled(false);
    }
    return menu;
}

} // namespace ide
