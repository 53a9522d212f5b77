// The "Windows" dialog of a Window menu: every window of a document area by name, in the
// order they were opened, the active one highlighted; OK (Return, a double click) chooses
// the highlighted one.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiArea;
class QMdiSubWindow;

namespace platform {

class WindowListDialog : public QDialog {
    Q_OBJECT
public:
    WindowListDialog(QMdiArea* area, QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    // The window chosen (after OK), or null when it has closed meanwhile.
    QMdiSubWindow* Chosen() const;

private:
    QListWidget* list_;
    QList<QPointer<QMdiSubWindow>> windows_;
};

} // namespace platform
