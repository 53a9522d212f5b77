// The list of the Toolkit Environment dialog: one row per entry, its name and its value. It
// tells its dialog which row the user chose, by a click or the keyboard; a click on no row
// selects nothing and is told as -1.
#pragma once

#include <QTreeWidget>

namespace ide {

class CEnvListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    explicit CEnvListCtrl(QWidget* parent = nullptr);

signals:
    void rowClicked(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ide
