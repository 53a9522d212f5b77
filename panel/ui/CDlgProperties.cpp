/*
 * Shows one section's variables in a property grid, grouped by subsection, and writes edited
 * values back into the caller's vector on OK. Each row carries the index of its variable in that
 * vector, which ties OnInitDialog, OnPropertyChanged and accept together. IP addresses are checked
 * as they are edited and set back when invalid. The dialog owns no variables and sets changed_
 * only when it wrote one.
 */
#include "panel/ui/CDlgProperties.h"

#include "panel/PanelHelpers.h"
#include "panel/VarTypes.h"
#include "panel/ui/ProgramInfo.h"
#include "panel/ui/PropertyGrid.h"
#include "platform/MessageBox.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace brevik {

namespace {

constexpr const char* kBadAddress =
    "You entered incorrect IP address. Please correct them before close the window.";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The value and the editor a variable gets in the grid.
struct GridValue {
    QVariant value;
    PropertyGrid::Editor editor = PropertyGrid::Editor::Text;
    QStringList options;
};

GridValue GridValueOf(const CVariable& v)
{
    // A choice row shows the value's text and offers a fixed list.
    auto choice = [&](QStringList options) {
        return GridValue{Q(v.GetValueString()), PropertyGrid::Editor::Choice, std::move(options)};
    };
    // Integers edit intValue with a number editor; text, IP address, path and unknown types fall
    // to the default and edit textValue as plain text.
    switch (v.type) {
    case VAR_BOOL: return choice({"TRUE", "FALSE"});
    case VAR_BOOL_YN: return choice({"YES", "NO"});
    case VAR_BOOL_OF: return choice({"ON", "OFF"});
    case VAR_INT: return {v.intValue, PropertyGrid::Editor::Number, {}};
    case VAR_LIST: {
        QStringList options;
        for (const std::string& value : v.values)
            options.append(Q(value));
        return choice(options);
    }
    default: return {Q(v.textValue), PropertyGrid::Editor::Text, {}};
    }
}

// Why a row is not a live setting, or cannot be edited, as the description area says it.
QString NoteOf(const CVariable& v)
{
    QStringList parts;
    if (!v.inactiveReason.empty())
        parts << QStringLiteral("Not used by the board: %1").arg(Q(v.inactiveReason));
    // The read-only reason is left out when it repeats the inactive reason, and the shell-text
    // note appears only on an editable row.
    if (v.IsReadOnly() && v.readOnlyReason != v.inactiveReason)
        parts << QStringLiteral("Read-only: %1").arg(Q(v.readOnlyReason));
    else if (v.IsReadOnly())
        parts << QStringLiteral("Read-only.");
    else if (v.shellText)
        parts << QStringLiteral("Shell text: the board's shell expands $NAME, ${...}, $(...) and `...` in this value, "
                                "also in what you type here.");
    return parts.join(QLatin1Char(' '));
}

PropertyValue ToPropertyValue(const QVariant& value)
{
    // Only an int variant stays a number; any other, a choice included, goes back as its text.
    if (value.typeId() == QMetaType::Int)
        return static_cast<std::int64_t>(value.toInt());
    return value.toString().toStdString();
}

} // namespace

CDlgProperties::CDlgProperties(int sectionId, const QIcon& icon, const CVarsMap* map,
                               std::vector<CVariable>* variables, QWidget* parent)
    : QDialog(parent), grid_(new PropertyGrid(this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)), sectionId_(sectionId),
      map_(map), variables_(variables), icon_(icon)
{
    setWindowTitle(tr("Variables Dialog"));
    setSizeGripEnabled(true);
    resize(530, 560);
    // The grid stretches with the dialog; OK and Cancel keep to its bottom-right corner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &CDlgProperties::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &CDlgProperties::reject);
    connect(grid_, &PropertyGrid::propertyChanged, this, &CDlgProperties::OnPropertyChanged);
    OnInitDialog();
}

void CDlgProperties::OnInitDialog()
{
    // Without a map or variables the grid stays empty.
    if (!variables_ || !map_)
        return;
    grid_->setLabelColumnShare(65);

    // Groups in the order first met, "General" first; only groups with properties are shown.
    struct Group {
        QString name;
        std::vector<size_t> members;
    };
    // General is seeded first so it leads even when its first member comes late. Variables A
    // (Net), B (none), C (Boot) and D (Net) give General B, then Net A D, then Boot C.
    std::vector<Group> groups{{QStringLiteral("General"), {}}};
    auto groupNamed = [&](const QString& name) -> Group& {
        for (Group& g : groups)
            if (g.name == name)
                return g;
        return groups.emplace_back(Group{name, {}});
    };

    for (size_t i = 0; i < variables_->size(); ++i) {
        const CVariable& v = (*variables_)[i];
        s_Section section;
        // A variable of another section, or of a section the map does not know, is left out.
        if (map_->GetSection(v.section, section) != MAP_DONE || section.id != sectionId_)
            continue;
        s_SubSection subsection;
        // A subsection the map does not know puts the variable in General.
        const bool inSubsection = map_->GetSubSection(v.subsection, subsection) == MAP_DONE;
        groupNamed(inSubsection ? Q(subsection.name) : QStringLiteral("General")).members.push_back(i);
    }

    for (const Group& g : groups) {
        // An empty group, General included, is not shown.
        if (g.members.empty())
            continue;
        QTreeWidgetItem* group = grid_->addGroup(g.name);
        for (size_t i : g.members) {
            const CVariable& v = (*variables_)[i];
            const GridValue gv = GridValueOf(v);
            // The variable's index is stored as the row's item data.
            QTreeWidgetItem* property =
                grid_->addProperty(group, Q(v.description), Q(v.name), gv.value, gv.editor, gv.options, static_cast<int>(i));
            if (!v.inactiveReason.empty() || v.IsReadOnly() || v.shellText)
                grid_->setPropertyNote(property, NoteOf(v), !v.inactiveReason.empty(), v.IsReadOnly());
        }
    }

    // Building the grid does not count as a change.
    changed_ = false;
    s_Section section;
    // The section's name replaces the generic title when the map knows the section.
    if (map_->GetSection(sectionId_, section) == MAP_DONE)
        setWindowTitle(Q(section.name));
    if (!icon_.isNull())
        setWindowIcon(icon_);
}

void CDlgProperties::OnPropertyChanged(QTreeWidgetItem* property)
{
    const int index = PropertyGrid::itemData(property);
    // A row without a valid index is ignored.
    if (!variables_ || index < 0 || static_cast<size_t>(index) >= variables_->size())
        return;
    const CVariable& v = (*variables_)[static_cast<size_t>(index)];
    // Only IP addresses are checked here; other types take what the editor gives.
    if (v.type != VAR_IPADDR)
        return;
    const std::string text = VariantToString(ToPropertyValue(PropertyGrid::value(property)));
    std::string trimmed;
    // The check also hands back the text without the blanks around it.
    if (!IsValidIPAddress(text, &trimmed)) {
        platform::messageBox(kBadAddress, ProgramName, platform::MB_OK | platform::MB_ICONINFORMATION);
        // An invalid entry is replaced by the stored text, so the last accepted address stays.
        grid_->setValue(property, Q(v.textValue));
        return;
    }
    // The address is kept without the blanks around it, as the check read it.
    if (trimmed != text)
        grid_->setValue(property, Q(trimmed));
}

void CDlgProperties::accept()
{
    // The open editor is committed first so a value still being typed counts.
    grid_->commitEditor();
    if (variables_) {
        for (QTreeWidgetItem* group : grid_->groups()) {
            for (QTreeWidgetItem* property : grid_->properties(group)) {
                const int index = PropertyGrid::itemData(property);
                // Rows with children, unchanged rows and rows without a valid index are skipped.
                if (property->childCount() > 0 || !PropertyGrid::isModified(property) || index < 0 ||
                    static_cast<size_t>(index) >= variables_->size())
                    continue;
                // The value is applied to a copy and stored only afterwards, so if
                // SetValueFromVariant throws, the stored variable stays as it was.
                CVariable copy = (*variables_)[static_cast<size_t>(index)];
                copy.SetValueFromVariant(ToPropertyValue(PropertyGrid::value(property)));
                (*variables_)[static_cast<size_t>(index)] = std::move(copy);
                // changed_ tells the caller whether any value was written.
                changed_ = true;
            }
        }
    }
    QDialog::accept();
}

} // namespace brevik
