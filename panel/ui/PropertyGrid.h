// A small property grid: named groups of properties, each a label and a value with an editor
// that suits it (free text, a number, or a choice from a list), a description area for the
// current property, and the properties whose value differs from the one they were made
// with shown in bold. Edits by the user are announced one property at a time.
#pragma once

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace brevik {

class PropertyGrid : public QWidget {
    Q_OBJECT
public:
    enum class Editor { Text, Number, Choice };

    explicit PropertyGrid(QWidget* parent = nullptr);

    // A group at the end of the grid.
    QTreeWidgetItem* addGroup(const QString& name);
    // A property at the end of a group; itemData is the caller's own number for it. A
    // choice whose value is not among its options offers that value too, so that opening
    // and closing its list changes nothing.
    QTreeWidgetItem* addProperty(QTreeWidgetItem* group, const QString& label, const QString& description,
                                 const QVariant& value, Editor editor, const QStringList& options, int itemData);

    QList<QTreeWidgetItem*> groups() const;
    QList<QTreeWidgetItem*> properties(const QTreeWidgetItem* group) const;
    // The property with that label, the first one when several have it; null when none does.
    QTreeWidgetItem* findProperty(const QString& label) const;

    // Marks a property that is not a live setting (shown in grey italics) or whose value
    // cannot be edited; the note says why, in the description area.
    void setPropertyNote(QTreeWidgetItem* property, const QString& note, bool inactive, bool readOnly);
    static bool isInactive(const QTreeWidgetItem* property);

    static QVariant value(const QTreeWidgetItem* property);
    static int itemData(const QTreeWidgetItem* property);
    // True while the value differs from the one the property was made with.
    static bool isModified(const QTreeWidgetItem* property);
    // Sets the value as the program's own doing: no propertyChanged.
    void setValue(QTreeWidgetItem* property, const QVariant& value);

    // Opens the value's editor, as a click on the value does.
    void editValue(QTreeWidgetItem* property);
    // Ends an open editor, keeping what it holds.
    void commitEditor();

    QTreeWidget* tree() const { return tree_; }
    QLabel* descriptionArea() const { return description_; }

    // The width the label column starts with, as a share of the value column's (wider when a
    // label needs it, up to two thirds of the grid); the user can widen it by its header.
    void setLabelColumnShare(int percent) { labelShare_ = percent; }

signals:
    // The user changed the value of a property.
    void propertyChanged(QTreeWidgetItem* property);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onItemChanged(QTreeWidgetItem* item, int column);
    void markModified(QTreeWidgetItem* property);
    void showDescription(QTreeWidgetItem* current);

    QTreeWidget* tree_;
    QLabel* description_;
    int labelShare_ = 100;
    bool settingValue_ = false;
    bool widthsSet_ = false;
};

} // namespace brevik
