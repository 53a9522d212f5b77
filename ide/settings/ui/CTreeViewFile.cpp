/*
 * A tree view of the current project: a bold root entry and one entry per source, each holding its
 * project index in kItemRole. Every command finds its target through selectedItem, which checks
 * that index against the project's item count. The commands that change the project save it and
 * then rebuild the whole tree, so the stored indices always match the project again. File entries
 * share one context menu whose enable command is renamed to fit the entry, and the root shows the
 * menu the projectMenu callback returns.
 */
#include "ide/settings/ui/CTreeViewFile.h"

#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "ide/settings/ui/CPropertiesDlg.h"
#include "platform/ui/MenuTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace ide {

namespace {

// Any image id other than the root and enabled ids gets the disabled picture.
QIcon image(int index)
{
    QStyle* style = QApplication::style();
    switch (index) {
    case CTreeViewFile::kRootImage:
        return QIcon::fromTheme(QStringLiteral("folder"), style->standardIcon(QStyle::SP_DirIcon));
    case CTreeViewFile::kEnabledImage:
        return QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
    default: {
        // A disabled source shows its file picture greyed out.
        const QIcon file = QIcon::fromTheme(QStringLiteral("text-x-generic"), style->standardIcon(QStyle::SP_FileIcon));
        // The greyed 16×16 pixmap becomes the icon's only image, so the entry stays grey whether
        // it is selected or not.
        return QIcon(file.pixmap(16, 16, QIcon::Disabled));
    }
    }
}

} // namespace

CTreeViewFile::CTreeViewFile(QWidget* parent) : QTreeWidget(parent), fileMenu_(new QMenu(this))
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    // Each action carries its command id as its data, read from LastMenu's actions.
    fileMenu_->addAction(QStringLiteral("&Open"), this, &CTreeViewFile::OnOpen)->setData(kOpen);
    // Delete is the tree's own key (keyPressEvent).
    fileMenu_->addAction(platform::withKey(QStringLiteral("&Delete From Project"), QKeySequence(Qt::Key_Delete)), this,
                         &CTreeViewFile::OnDelete)
        ->setData(kDelete);
    // The action is kept so ShowContextMenu can rename it to Enable or Disable for the chosen
    // entry.
    enableAction_ = fileMenu_->addAction(QStringLiteral("En&able Item"), this, &CTreeViewFile::OnEnable);
    enableAction_->setData(kEnable);
    fileMenu_->addSeparator();
    fileMenu_->addAction(QStringLiteral("&Properties"), this, &CTreeViewFile::OnProperties)->setData(kProperties);
    FillTree();
}

void CTreeViewFile::FillTree()
{
    // Without a current project the tree stays empty.
    clear();
    CProject* project = GetCurrentProject();
    if (!project)
        return;
    auto* root = new QTreeWidgetItem(this, {QString::fromStdString(project->GetTreeRootText())});
    // -1 marks the root, which selectedItem never treats as a source.
    root->setData(0, kItemRole, -1);
    root->setData(0, kImageRole, kRootImage);
    root->setIcon(0, image(kRootImage));
    QFont bold = root->font(0);
    bold.setBold(true);
    root->setFont(0, bold);
    for (std::size_t i = 0; i < project->GetItemCount(); ++i) {
        const int picture = project->IsItemEnabled(i) ? kEnabledImage : kDisabledImage;
        auto* entry = new QTreeWidgetItem(root, {QString::fromStdString(project->GetItemFileName(i))});
        // The index is valid only until the project changes, which is why every change is followed
        // by FillTree.
        entry->setData(0, kItemRole, static_cast<int>(i));
        entry->setData(0, kImageRole, picture);
        entry->setIcon(0, image(picture));
        // A disabled source's name is grey, as disabled items are drawn everywhere else.
        if (picture == kDisabledImage)
            entry->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    root->setExpanded(true);
}

QTreeWidgetItem* CTreeViewFile::selectedEntry() const
{
    // Ctrl+click and Ctrl+Space take the highlight off the current entry and leave it current.
    QTreeWidgetItem* item = currentItem();
    // An entry that is current but not highlighted counts as no selection.
    return item && item->isSelected() ? item : nullptr;
}

int CTreeViewFile::selectedItem() const
{
    QTreeWidgetItem* item = selectedEntry();
    CProject* project = GetCurrentProject();
    // The root has no parent, so it yields -1, as do no highlight and no project.
    if (!item || !item->parent() || !project)
        return -1;
    const int index = item->data(0, kItemRole).toInt();
    // An index at or past the project's item count gives -1.
    return index >= 0 && static_cast<std::size_t>(index) < project->GetItemCount() ? index : -1;
}

void CTreeViewFile::OnOpen()
{
    const int index = selectedItem();
    // Without an openDocument callback, Open does nothing.
    if (index >= 0 && openDocument)
        openDocument(GetCurrentProject()->GetItemPath(static_cast<std::size_t>(index)));
}

void CTreeViewFile::OnDelete()
{
    const int index = selectedItem();
    if (index < 0)
        return;
    CProject* project = GetCurrentProject();
    // The project is saved at once and the tree rebuilt, because removing a source moves every
    // later source down by one index.
    project->RemoveSource(static_cast<std::size_t>(index));
    project->Save();
    FillTree();
}

void CTreeViewFile::OnEnable()
{
    const int index = selectedItem();
    if (index < 0)
        return;
    CProject* project = GetCurrentProject();
    const auto i = static_cast<std::size_t>(index);
    // Enable flips the current state: an enabled source becomes disabled and the other way round.
    project->SetItemEnabled(i, !project->IsItemEnabled(i));
    project->Save();
    FillTree();
}

void CTreeViewFile::OnProperties()
{
    // On the root the dialog still opens, but without any paths, because selectedItem gives -1
    // there.
    if (!selectedEntry())
        return;
    CPropertiesDlg dialog(this);
    const int index = selectedItem();
    if (index >= 0) {
        CProject* project = GetCurrentProject();
        dialog.SetAbsolutePath(project->GetItemPath(static_cast<std::size_t>(index)));
        dialog.SetRelativePath(project->GetItemRelativePath(static_cast<std::size_t>(index)));
    }
    dialog.exec();
}

void CTreeViewFile::ShowContextMenu(QPoint point)
{
    // (-1, -1) stands for a keyboard request: the menu then appears at viewport point (5, 5),
    // mapped to the screen.
    if (point == QPoint(-1, -1))
        point = viewport()->mapToGlobal(QPoint(5, 5));
    QTreeWidgetItem* item = selectedEntry();
    if (!item)
        return;
    QMenu* menu = nullptr;
    if (item->parent()) {
        const int index = selectedItem();
        const bool enabled = index >= 0 && GetCurrentProject()->IsItemEnabled(static_cast<std::size_t>(index));
        // An enabled source is offered "Disable Item", and a disabled one "Enable Item".
        enableAction_->setText(enabled ? QStringLiteral("Dis&able Item") : QStringLiteral("En&able Item"));
        menu = fileMenu_;
    } else if (projectMenu) {
        menu = projectMenu();
    }
    // The root shows no menu when projectMenu is not set or returns null.
    if (!menu)
        return;
    lastMenu_ = menu;
    // popup returns at once; the chosen action's slot runs later.
    menu->popup(point);
}

void CTreeViewFile::mousePressEvent(QMouseEvent* event)
{
    // The base class never sees the right press, so it starts no drag; setCurrentItem selects the
    // entry in this single-selection tree.
    if (event->button() == Qt::RightButton) {
        // The entry under the pointer becomes the selection; nothing else happens here.
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint()))
            setCurrentItem(item);
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void CTreeViewFile::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Because expanding on double-click is off, a double-click on the root opens nothing and does
    // not collapse it, since selectedItem gives -1 there.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()))
        OnOpen();
}

void CTreeViewFile::keyPressEvent(QKeyEvent* event)
{
    // The base class still gets the Delete key after the removal.
    if (event->key() == Qt::Key_Delete)
        OnDelete();
    QTreeWidget::keyPressEvent(event);
}

void CTreeViewFile::contextMenuEvent(QContextMenuEvent* event)
{
    // A menu asked for with the keyboard key is placed at the tree's corner instead of the
    // pointer.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        ShowContextMenu(QPoint(-1, -1));
        return;
    }
    // A right click on empty space falls through to QTreeWidget's handling.
    if (itemAt(event->pos()))
        ShowContextMenu(event->globalPos());
    else
        QTreeWidget::contextMenuEvent(event);
}

} // namespace ide
