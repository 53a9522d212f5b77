// The error-line parsers of the Build pane: each rule reads one line of a compiler family's
// output and, when the line names a location, gives its file and line number. Which rules are
// tried depends on the name of the project's toolkit.
#pragma once

#include <string>
#include <string_view>

namespace ide {

// gcc style: "main.c:12: error", "In file included from inc.h:3,".
bool ParseGnuArmLine(const std::string& line, std::string& file, int& lineNo);
// gcc style with a drive letter: "C:\x\main.c:12: error".
bool ParseMsp430Line(const std::string& line, std::string& file, int& lineNo);
// ASxxxx assemblers: "?ASxxxx-Error-<q> in line 7 of prog.asm".
bool ParseAsxxxxLine(const std::string& line, std::string& file, int& lineNo);
// SDCC: "main.c(14) : error 20: undefined".
bool ParseSdccParenLine(const std::string& line, std::string& file, int& lineNo);
// SDCC: "main.c:14: warning 85".
bool ParseSdccColonLine(const std::string& line, std::string& file, int& lineNo);
// Any toolkit: "ERROR main.a51 33: syntax", "WARNING main.a51 33: ...".
bool ParseErrorWarningLine(const std::string& line, std::string& file, int& lineNo);
// BASCOM: "Error : 61 Line : 3 Name not found , in File : MAIN.BAS".
bool ParseBascomLine(const std::string& line, std::string& file, int& lineNo);
// Any toolkit: "C:\proj\main.c(25): error C2065".
bool ParseGenericLine(const std::string& line, std::string& file, int& lineNo);

// Tries the rules the toolkit name enables (upper-cased, by plain substring: "GNUARM", "MSP",
// "ASM", "SDCC", "BASCOM"; the ERROR/WARNING and generic rules always), in a fixed order; the
// first match wins. Starts with lineNo -1 and an empty file; on false they mean nothing.
bool ParseErrorLocation(const std::string& toolkitName, const std::string& line, std::string& file, int& lineNo);

// The rules of ParseErrorLocation that a toolkit name enables, chosen once for all the lines
// of a tool's output, which may be millions.
class ErrorLineParser {
public:
    explicit ErrorLineParser(const std::string& toolkitName);
    // ParseErrorLocation with this parser's toolkit name.
    bool Parse(const std::string& line, std::string& file, int& lineNo) const;
    // False only for a line that no rule enabled here can locate: every rule but the ASxxxx
    // one needs a colon in the line. A line with carriage returns or tabs is judged the same
    // before and after they are cleaned away.
    bool MayLocate(std::string_view line) const;

private:
    bool gnuArm_ = false;
    bool msp430_ = false;
    bool asxxxx_ = false;
    bool sdcc_ = false;
    bool bascom_ = false;
};

} // namespace ide
