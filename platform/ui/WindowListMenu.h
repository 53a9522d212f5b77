// The list of a document area's windows at the end of its Window menu, as the platform's
// document frames keep it: each time the menu opens, the first nine windows (in the order they
// were opened) as "&1 name" to "&9 name", the active one checked, and with more than nine a
// last item "&Windows..." whose dialog lists them all. Choosing one brings it to the top.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMdiArea;
class QMenu;

namespace platform {

class WindowListMenu : public QObject {
    Q_OBJECT
public:
    // The list goes below the menu's own items, after a separator; the menu owns this.
    WindowListMenu(QMenu* menu, QMdiArea* area);

    // How many windows the menu names before "Windows...".
    static constexpr int kListed = 9;

private:
    void rebuild();
    void chooseFromAll();

    QMenu* menu_;
    QMdiArea* area_;
    QList<QAction*> items_; // the separator and the list, made anew at each opening
};

} // namespace platform
