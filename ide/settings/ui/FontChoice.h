// The font choice of the Editor and Terminal pages: the sample text shown in the page's font,
// the Fonts button that asks for another through the platform's font dialog (fixed-pitch
// screen fonts only), and whether the user changed it since the page took it.
#pragma once

#include "ide/settings/LOGFONT.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ide {

inline constexpr const char* kFontSample = "AaBbCcXxYyZz";

// The font the user chose, or nothing when the dialog was cancelled or left as it came up.
std::optional<LOGFONT> AskFixedPitchFont(const LOGFONT& current, QWidget* parent);

class FontChoice {
public:
    // The sample (read-only) and the button, children of the page, named by their ids.
    FontChoice(QWidget* page, const char* sampleId, const char* buttonId);
    FontChoice(const FontChoice&) = delete;
    FontChoice& operator=(const FontChoice&) = delete;

    // The font as the page took it from the store: not changed.
    void Take(const LOGFONT& font);
    // The user's choice: changed when it differs, and shown.
    void Choose(const LOGFONT& font);
    // Shows the font in the sample.
    void Show();

    const LOGFONT& Font() const { return font_; }
    bool Changed() const { return changed_; }
    QLineEdit* Sample() const { return sample_; }
    QPushButton* Button() const { return button_; }

private:
    LOGFONT font_;
    bool changed_ = false;
    QLineEdit* sample_;
    QPushButton* button_;
};

} // namespace ide
