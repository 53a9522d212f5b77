// The modal "Variables Dialog": the variables of one section of the opened script in a
// property grid, one group per subsection, an editor by type, IP addresses checked as they
// are entered. OK writes the changed values into the view's variables; it never touches the
// script file.
#pragma once

#include "panel/CVarsMap.h"

#include <QDialog>
#include <QIcon>

#include <vector>

class QDialogButtonBox;
class QTreeWidgetItem;

namespace brevik {

class PropertyGrid;

class CDlgProperties : public QDialog {
    Q_OBJECT
public:
    // map and variables belong to the caller and must outlive the dialog; either may be null.
    CDlgProperties(int sectionId, const QIcon& icon, const CVarsMap* map, std::vector<CVariable>* variables,
                   QWidget* parent = nullptr);

    // After the dialog closed: whether OK stored a changed value.
    bool changed() const { return changed_; }

    PropertyGrid* grid() const { return grid_; }
    QDialogButtonBox* buttons() const { return buttons_; }

    void accept() override; // OnOK

private:
    void OnInitDialog();
    void OnPropertyChanged(QTreeWidgetItem* property);

    PropertyGrid* grid_;
    QDialogButtonBox* buttons_;
    int sectionId_;
    const CVarsMap* map_;
    std::vector<CVariable>* variables_;
    bool changed_ = false;
    QIcon icon_;
};

} // namespace brevik
