// The registers window: the docking bar's inside, filled by the registers list.
#pragma once

#include <QWidget>

class CRegListCtrl;

class CRegisterBar : public QWidget {
    Q_OBJECT
public:
    explicit CRegisterBar(QWidget* parent = nullptr);

    CRegListCtrl* List() const { return list_; }

private:
    CRegListCtrl* list_;
};
