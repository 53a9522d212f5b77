// The special features grid: one row per feature of the simulated device (switch, choice or
// number) with its name, value and action text. A click on a switch's value flips it, a
// choice opens its list, a number is edited in place; each change goes to the simulator at
// once and the debugger windows are refreshed. Changes act only while the program of the
// current session stands still.
#pragma once

#include "contracts/IdeSimInterfaces.h"
#include "ide/debugger/IDebugWindows.h"
#include "platform/ui/CSuperGridCtrl.h"

#include <functional>
#include <vector>

namespace ide {

class CIdeDebug;

class CSpecFeaturesGrid : public CSuperGridCtrl, public IDebugSpecialFeaturesWindow {
    Q_OBJECT
public:
    using SessionSource = std::function<CIdeDebug*()>;
    static constexpr int kControlId = 101;
    enum Column { kName = 0, kValue = 1, kAction = 2 };
    enum Kind { kSwitch = 1, kChoice = 2, kNumber = 3 };

    explicit CSpecFeaturesGrid(QWidget* parent = nullptr);

    void SetSessionSource(SessionSource source) { session_ = std::move(source); }

    void LoadFeatures(IdeSimInterface& simulator) override;
    void RefreshValues() override;

    const std::vector<spec_feature>& GetFeatures() const { return features_; }
    // The texts of a choice record's items (none for a record without a usable list), and
    // the index of its current item, -1 when that is not one of them.
    static QStringList ChoiceTexts(const spec_feature& feature);
    static int ChoiceCurrent(const spec_feature& feature);

protected:
    bool OnCellClick(Item* item, int column) override;
    bool OnEnter(Item* item, int column) override;
    bool CanEditCell(Item* item, int column) const override;
    void OnEndEdit(Item* item, int column, const QString& text) override;
    void OnDoubleClick(Item*, int) override {}

private:
    // The session's simulator when a change may go to it now; a refusal shows why.
    IdeSimInterface* changeTarget();
    // Reads the feature of a row again; false when the row or the feature is gone.
    bool reread(IdeSimInterface& simulator, int row, spec_feature& feature);
    void write(IdeSimInterface& simulator, int row, const spec_feature& feature);
    int rowOf(Item* item) const;
    void showFeature(int row);

    SessionSource session_;
    IdeSimInterface* simulator_ = nullptr; // the attached session's
    std::vector<spec_feature> features_;
};

} // namespace ide
