// The Files tab of the workspace bar: one bold root entry for the current project and one
// entry per source file. From it a source is opened, removed from the project, enabled or
// disabled, or its paths are shown; every change is saved to the project file at once and
// the tree is rebuilt.
#pragma once

#include <QTreeWidget>

#include <functional>
#include <string>

class QMenu;

namespace ide {

class CTreeViewFile : public QTreeWidget {
    Q_OBJECT
public:
    // The command ids of the entries' context menu.
    static constexpr unsigned kOpen = 32792, kDelete = 32928, kEnable = 32947, kProperties = 32791;
    // The images of the entries: the project, an enabled and a disabled source.
    static constexpr int kRootImage = 0, kEnabledImage = 4, kDisabledImage = 5;
    // An entry's image and its index in the project (-1 for the root).
    static constexpr int kImageRole = Qt::UserRole + 1, kItemRole = Qt::UserRole;

    explicit CTreeViewFile(QWidget* parent = nullptr);

    // Opens a source by its full path (the application's document opening).
    std::function<void(const std::string&)> openDocument;
    // The popup shown for the root entry (the Project menu); none without it.
    std::function<QMenu*()> projectMenu;

    // Rebuilds the entries from the current project.
    void FillTree();
    // The entry's menu at a point of the screen ((-1, -1): beside the tree's corner).
    void ShowContextMenu(QPoint point);
    // The context menu shown last (its actions are the commands); null before.
    QMenu* LastMenu() const { return lastMenu_; }
    // The commands on the selected entry.
    void OnOpen();
    void OnDelete();
    void OnEnable();
    void OnProperties();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The highlighted entry; null when none is.
    QTreeWidgetItem* selectedEntry() const;
    // The selected file entry's index in the project, or -1 (root, none, no project).
    int selectedItem() const;
    QMenu* fileMenu_;
    QMenu* lastMenu_ = nullptr;
    QAction* enableAction_;
};

} // namespace ide
