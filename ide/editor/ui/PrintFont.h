// The editor's font as a printer is to print it: the screen font's description with its
// size scaled from the screen's resolution to the printer's, so that printed text is as
// tall on paper as it looks on screen.
#pragma once

#include "ide/settings/LOGFONT.h"

namespace ide {

// A negative height (pixels of the characters) is scaled by printerDpi / screenDpi; a
// positive height and the width by half that ratio; 0 (not set) stays 0. Both resolutions
// are vertical ones, in dots per inch.
LOGFONT ScaleFontToPrinter(const LOGFONT& screenFont, int screenDpi, int printerDpi);

} // namespace ide
