/*
 * Shows the subwindows of an MDI area as a list of titles. The constructor fills list_ and
 * windows_ side by side, so a row index names the same window in both. Chosen maps the current row
 * back through that index.
 */
#include "platform/ui/WindowListDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace platform {

WindowListDialog::WindowListDialog(QMdiArea* area, QWidget* parent) : QDialog(parent), list_(new QListWidget(this))
{
    setWindowTitle(tr("Windows"));
    auto* label = new QLabel(tr("&Windows:"), this);
    label->setBuddy(list_);
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder)) {
        // A list shows a name as it stands.
        list_->addItem(w->windowTitle());
        windows_ << w;
        if (w == area->activeSubWindow())
            list_->setCurrentRow(list_->count() - 1);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
    // Room for a long name and a good part of the list.
    resize(480, 400);
    list_->setFocus();
}

QMdiSubWindow* WindowListDialog::Chosen() const
{
    const int row = list_->currentRow();
    // windows_ holds QPointers, so a window closed while the dialog was open reads as null here. A
    // current row of -1, meaning none, also gives null.
    return row >= 0 && row < windows_.size() ? windows_[row].data() : nullptr;
}

} // namespace platform
