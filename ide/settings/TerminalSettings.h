// The serial terminal's settings held by the settings store: its link, logging and font.
// Port number 99 stands for the debugger's simulated serial link.
#pragma once

#include "ide/settings/LOGFONT.h"
#include "platform/comms/comm_settings.h"

#include <string>

namespace ide {

struct TerminalSettings {
    comm_settings comm;
    int LogToFile = 0;        // received text also goes to the log file
    std::string LogFile;
    LOGFONT font;
    unsigned char fontChanged = 0; // the font is written back only when this is set
    int encoding = 0;         // characters 128-255: 0 Latin-1 bytes, 1 UTF-8
};

} // namespace ide
