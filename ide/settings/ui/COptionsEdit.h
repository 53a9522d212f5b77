// The Editor page of the Options sheet: tab width, length of the recent lists, the editor's
// switches and its font.
#pragma once

#include "ide/settings/LOGFONT.h"
#include "ide/settings/ui/COptionPropertyPage.h"
#include "ide/settings/ui/FontChoice.h"

class QCheckBox;
class QSpinBox;

namespace ide {

class COptionsEdit : public COptionPropertyPage {
    Q_OBJECT
public:
    explicit COptionsEdit(QWidget* parent = nullptr);

    void SetOptions(COptions* options) override;
    void ApplyOptions() override;
    void TakeControls() override;

    // The chosen font; the font-changed flag is set when it differs from the page's.
    void ChooseFont(const LOGFONT& font) { font_.Choose(font); }

protected:
    void OnInitDialog() override;

private:
    int tabWidth_ = 4, mruCount_ = 4;
    int saveBeforeToolkit_ = 1, showTooltips_ = 1, gotoFirstError_ = 1, replaceTabs_ = 0;

    QSpinBox* tabs_;
    QSpinBox* mru_;
    QCheckBox* save_;
    QCheckBox* tooltips_;
    QCheckBox* startup_;
    QCheckBox* firstError_;
    QCheckBox* replace_;
    FontChoice font_;
};

} // namespace ide
