/*
 * Shows the simulated device's special features, one root row each, and sends the user's value
 * changes back to the simulator. LoadFeatures fills features_ and the rows in the same order and
 * tags each row with its index. RefreshValues rereads them, or reloads everything when the count
 * changed. Every change first asks changeTarget, rereads the record from the simulator and alters
 * its value. It then passes the record to write, which sets it and refreshes all debugger windows.
 */
#include "ide/debugger/ui/CSpecFeaturesGrid.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/DebugStatusText.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ide {

namespace {

// Every debugger window, since a feature may change what each of them shows.
constexpr int kAllWindows = CIdeDebug::kMemory | CIdeDebug::kRegisters | CIdeDebug::kCallStack
                            | CIdeDebug::kVariables | CIdeDebug::kSpecialFeatures;

// A choice record's value holds a pointer to its item list; other kinds yield null.
const SpecFeatureChoices* choicesOf(const spec_feature& feature)
{
    return feature.kind == CSpecFeaturesGrid::kChoice ? reinterpret_cast<const SpecFeatureChoices*>(feature.value)
                                                      : nullptr;
}

// A text field of the record, never read past its end.
template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    // strnlen stops at N, so a field with no terminating zero gives exactly N characters.
    return QString::fromLatin1(field, static_cast<qsizetype>(strnlen(field, N)));
}

} // namespace

CSpecFeaturesGrid::CSpecFeaturesGrid(QWidget* parent) : CSuperGridCtrl(parent)
{
    setObjectName(QStringLiteral("SpecFeaturesGrid%1").arg(kControlId));
    setRootIsDecorated(false);
    InsertColumns({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Action")}, {85, 85, 150});
}

QStringList CSpecFeaturesGrid::ChoiceTexts(const spec_feature& feature)
{
    QStringList texts;
    const SpecFeatureChoices* choices = choicesOf(feature);
    if (!choices || choices->count <= 0 || !choices->items)
        return texts;
    for (int i = 0; i < choices->count; ++i)
        texts << QString::fromLatin1(choices->items[i] ? choices->items[i] : "");
    return texts;
}

int CSpecFeaturesGrid::ChoiceCurrent(const spec_feature& feature)
{
    const SpecFeatureChoices* choices = choicesOf(feature);
    // An index outside 0..count-1, e.g. 3 with 3 items, gives -1.
    if (!choices || !choices->items || choices->current < 0 || choices->current >= choices->count)
        return -1;
    return choices->current;
}

void CSpecFeaturesGrid::LoadFeatures(IdeSimInterface& simulator)
{
    simulator_ = &simulator;
    features_.clear();
    DeleteAllItems();
    for (int i = 0; i < simulator.GetSpecialFeatureCount(); ++i) {
        spec_feature feature{};
        simulator.GetSpecialFeature(i, &feature);
        Item* item = InsertRootItem({fieldText(feature.name), QString(), fieldText(feature.action)});
        // rowOf reads this index back to find the row's record in features_.
        SetItemData(item, i);
        if (feature.kind == kSwitch)
            SetControlType(item, kValue, kCheckBox);
        else if (feature.kind == kChoice)
            SetControlType(item, kValue, kDropDownList);
        features_.push_back(feature);
        showFeature(i);
    }
    viewport()->update();
}

void CSpecFeaturesGrid::RefreshValues()
{
    if (!simulator_)
        return;
    // Features that came or went since they were loaded: the list is read again.
    if (simulator_->GetSpecialFeatureCount() != static_cast<int>(features_.size())) {
        LoadFeatures(*simulator_);
        return;
    }
    for (int i = 0; i < static_cast<int>(features_.size()) && i < simulator_->GetSpecialFeatureCount(); ++i) {
        spec_feature feature{};
        simulator_->GetSpecialFeature(i, &feature);
        // Stored before showing: showFeature draws from features_, and OnEnter and CanEditCell
        // decide by its kind.
        features_[i] = feature;
        showFeature(i);
    }
    viewport()->update();
}

void CSpecFeaturesGrid::showFeature(int row)
{
    Item* item = GetChildItem(nullptr, row);
    const spec_feature& feature = features_[row];
    if (feature.kind == kNumber) {
        SetItemText(item, kValue, QString::number(static_cast<qint64>(feature.value)));
    } else if (feature.kind == kChoice) {
        const int current = ChoiceCurrent(feature);
        SetItemText(item, kValue, current >= 0 ? ChoiceTexts(feature)[current] : QString());
    } else if (feature.kind == kSwitch) {
        // Only exactly 1 shows checked; 0 or any other value shows unchecked.
        SetCheck(item, kValue, feature.value == 1);
    }
    SetItemText(item, kAction, fieldText(feature.action));
}

int CSpecFeaturesGrid::rowOf(Item* item) const
{
    if (!item || GetParentItem(item))
        return -1;
    const intptr_t row = GetItemData(item);
    // Item data past the loaded features, e.g. 7 with six loaded, gives -1.
    return row >= 0 && row < static_cast<intptr_t>(features_.size()) ? static_cast<int>(row) : -1;
}

IdeSimInterface* CSpecFeaturesGrid::changeTarget()
{
    CIdeDebug* session = session_ ? session_() : nullptr;
    // No session, no simulator, or a simulator other than the loaded one refuses without a
    // message.
    if (!session || !session->GetSimulator() || session->GetSimulator() != simulator_)
        return nullptr;
    // A running program refuses with a status text, so the user sees why nothing changed.
    if (session->IsBusy()) {
        ShowDebugStatusText(this, kDebugRunningText);
        return nullptr;
    }
    return simulator_;
}

bool CSpecFeaturesGrid::reread(IdeSimInterface& simulator, int row, spec_feature& feature)
{
    if (row < 0 || row >= simulator.GetSpecialFeatureCount())
        return false;
    // Cleared first, so nothing of an earlier record remains in fields the simulator leaves.
    feature = spec_feature{};
    simulator.GetSpecialFeature(row, &feature);
    return true;
}

void CSpecFeaturesGrid::write(IdeSimInterface& simulator, int row, const spec_feature& feature)
{
    // What the grid shows afterwards is what the simulator reports. A feature may change
    // the device and with it the size of its memory spaces (another chip): they are
    // listed anew, or reads of the new size would not fit the old buffers.
    simulator.SetSpecialFeature(row, &feature);
    if (CIdeDebug* session = session_ ? session_() : nullptr)
        session->RefreshWindows(kAllWindows, false, true);
}

bool CSpecFeaturesGrid::OnCellClick(Item* item, int column)
{
    const int row = rowOf(item);
    if (column != kValue || row < 0)
        return true;
    IdeSimInterface* simulator = changeTarget();
    if (!simulator)
        return true;
    // Read anew, so the change starts from the simulator's current value rather than from the copy
    // in features_.
    spec_feature feature{};
    if (!reread(*simulator, row, feature))
        return true;
    switch (feature.kind) {
    case kSwitch:
        // A switch flips: 0 becomes 1, and 1 or any other value becomes 0.
        feature.value = feature.value == 0 ? 1 : 0;
        write(*simulator, row, feature);
        return true;
    case kChoice: {
        const QStringList texts = ChoiceTexts(feature);
        if (!texts.isEmpty())
            ShowDropDownList(item, column, texts, ChoiceCurrent(feature));
        return true;
    }
    default: EditCell(item, column); return true;
    }
}

bool CSpecFeaturesGrid::OnEnter(Item* item, int column)
{
    const int row = rowOf(item);
    // Only numbers take Enter; switches and choices change by click.
    if (column != kValue || row < 0 || features_[row].kind != kNumber)
        return false;
    EditCell(item, column);
    return true;
}

bool CSpecFeaturesGrid::CanEditCell(Item* item, int column) const
{
    const int row = rowOf(item);
    // Switches are no editable cell: a click alone changes them.
    return column == kValue && row >= 0 && (features_[row].kind == kNumber || features_[row].kind == kChoice);
}

void CSpecFeaturesGrid::OnEndEdit(Item* item, int column, const QString& text)
{
    const int row = rowOf(item);
    if (column != kValue || row < 0)
        return;
    IdeSimInterface* simulator = changeTarget();
    spec_feature feature{};
    // A refused change, or a row gone since the edit began, drops the text.
    if (!simulator || !reread(*simulator, row, feature))
        return;
    if (feature.kind == kChoice) {
        // The text is matched against the items read just now; one no longer among them changes
        // nothing.
        const int chosen = static_cast<int>(ChoiceTexts(feature).indexOf(text));
        if (chosen < 0)
            return;
        feature.value = chosen;
    } else if (feature.kind == kNumber) {
        const std::string typed = text.toStdString();
        // Base 10, as far as the digits go: "42abc" gives 42, and "abc" gives 0.
        feature.value = static_cast<intptr_t>(std::strtoll(typed.c_str(), nullptr, 10));
    } else {
        return;
    }
    write(*simulator, row, feature);
}

} // namespace ide
