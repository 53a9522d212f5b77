// The registers window: the docking bar's inside, filled by the registers list.
#pragma once

#include <QWidget>

namespace ide {

class CRegListCtrl;

class CRegisterBar : public QWidget {
    Q_OBJECT
public:
    explicit CRegisterBar(QWidget* parent = nullptr);

    CRegListCtrl* List() const { return list_; }

private:
    CRegListCtrl* list_;
};

} // namespace ide
