// The font choice of the Editor and Terminal pages: the platform's font dialog limited to
// fixed-pitch screen fonts, and the sample text shown in the chosen font.
#pragma once

#include "ide/settings/LOGFONT.h"

#include <optional>

class QLineEdit;
class QWidget;

inline constexpr const char* kFontSample = "AaBbCcXxYyZz";

// The font the user chose, or nothing when the dialog was cancelled.
std::optional<LOGFONT> AskFixedPitchFont(const LOGFONT& current, QWidget* parent);
// A read-only sample edit in the font.
QLineEdit* MakeFontSample(QWidget* parent);
void ShowFontSample(QLineEdit* sample, const LOGFONT& font);
