// The line format of the board's environment script: which lines are variable lines
// ("export NAME=value"), what name and value they hold, and how a line is rewritten with a
// new value so that the board's shell reads exactly that value and nothing more.
#pragma once

#include <string>
#include <string_view>

enum class ExportQuote { None, Single, Double };

// What a variable line holds, with the places of its parts in the line.
struct ExportLine {
    std::string name;
    std::string value;            // the value as the board's shell sees it, without its quotes
    ExportQuote quote = ExportQuote::None;
    bool plain = false;           // the line begins (after blanks) with "export" and a blank
    bool hasEquals = false;       // a "=" follows the name
    size_t valueBegin = 0;        // the value as written, quotes included: [valueBegin, valueEnd)
    size_t valueEnd = 0;
};

// True when the line is a variable line, with its parts; parsed is left empty otherwise.
bool ParseExportLine(std::string_view line, ExportLine& parsed);
// The same, giving only the name and the value (both empty for other lines).
bool ParseExportLine(std::string_view line, std::string& name, std::string& value);

// The value written so that a POSIX shell reads exactly it: as it is when it holds only
// characters that mean nothing to the shell, in the quoting asked for otherwise, double
// quotes (with " $ ` \ escaped) when single quotes cannot hold it. A line break cannot be
// written on one line: check with HasLineBreak first.
std::string QuoteExportValue(std::string_view value, ExportQuote quote);
bool HasLineBreak(std::string_view value);

// The line rewritten with a new value: "export NAME=value" for a plain line; for any other
// variable line (a commented-out one, or "export" inside a longer word) only the value is
// replaced, so the line stays what it was.
std::string FormatExportLine(std::string_view line, const ExportLine& parsed, std::string_view value);
