// The Terminal page of the Options sheet: the terminal's serial settings, its log file, the
// encoding of characters above 127 and its font. Applying it hands the terminal window its
// new settings.
#pragma once

#include "ide/settings/TerminalSettings.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/settings/ui/FontChoice.h"
#include "ide/settings/ui/SerialGroup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ide {

class COptionsTerminal : public COptionPropertyPage {
    Q_OBJECT
public:
    explicit COptionsTerminal(PendingPortMap& portMap, QWidget* parent = nullptr);

    void SetOptions(COptions* options) override;
    void ApplyOptions() override;
    void TakeControls() override;
    bool OnKillActive() override;
    // The chosen font; the font-changed flag is set when it differs from the page's.
    void ChooseFont(const LOGFONT& font) { font_.Choose(font); }

protected:
    void OnInitDialog() override;

private:
    void updateLogControls();
    void onBrowse();

    SerialChoice choice_;
    int flow_ = 0;
    std::string logPath_;
    int logToFile_ = 0;
    int encoding_ = 0;

    SerialGroup* serial_;
    QCheckBox* log_;
    QLineEdit* path_;
    QPushButton* browse_;
    QComboBox* encodingBox_;
    FontChoice font_;
};

} // namespace ide
