// A stored font description as a Qt font and back, for the windows and font choices that
// show the editor's and the terminal's fonts.
#pragma once

#include "ide/settings/LOGFONT.h"

#include <QFont>

namespace ide {

// A face the machine lacks still gives a fixed-pitch font.
QFont LogFontToQFont(const LOGFONT& lf);
// The fields a font dialog decides; the rest of base stays.
LOGFONT QFontToLogFont(const QFont& font, LOGFONT base);

} // namespace ide
