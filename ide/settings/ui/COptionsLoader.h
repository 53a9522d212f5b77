// The Loader page of the Options sheet: the loader port's serial settings (fixed for the
// Vantor loaders), the inter-packet delay and the selected internal loader's run command.
#pragma once

#include "ide/settings/LoaderOptions.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/settings/ui/SerialGroup.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace ide {

class COptionsLoader : public COptionPropertyPage {
    Q_OBJECT
public:
    static constexpr int kMinDelay = 10, kMaxDelay = 50;

    explicit COptionsLoader(PendingPortMap& portMap, QWidget* parent = nullptr);

    void SetOptions(COptions* options) override;
    void ApplyOptions() override;
    void TakeControls() override;
    bool OnKillActive() override;

    void ApplyLoaderRules(const std::string& loaderName);

protected:
    void OnInitDialog() override;

private:
    LoaderOptions* selectedRecord();
    bool isInternal();

    SerialChoice choice_;
    int flow_ = 0;
    int delay_ = 20;
    std::string selected_;
    std::vector<std::string> names_;
    std::vector<LoaderOptions> records_;

    SerialGroup* serial_;
    QLabel* delayLabel_;
    QLineEdit* delay_edit_;
    QLineEdit* runCommand_;
};

} // namespace ide
