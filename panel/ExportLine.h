// The line format of the board's environment script: which lines are variable lines
// ("export NAME=value"), what name and value they hold, whether the board's shell runs them as
// an assignment, and how a line is rewritten with a new value so that the shell reads exactly
// that value (or, for a value of shell text, expands in it what it expands in that text) and
// every other byte of the line stays as it was.
#pragma once

#include "panel/ShellWords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevik {

enum class ExportQuote { None, Single, Double };

// What a variable line holds, with the places of its parts in the line.
struct ExportLine {
    std::string name;
    // The value: without its quotes when one pair of them holds it all, else as written.
    std::string value;
    ExportQuote quote = ExportQuote::None;
    // The shell expands something in the value ($NAME, ${...}, $(...), backquotes, a ~ that
    // begins it or follows a ":"): value is then the script's own text, escapes and all (inside
    // the pair of double quotes that holds it all, if one does), and a new value is written as
    // such text too, so that the shell still expands what it finds in it.
    bool shellText = false;
    bool hasEquals = false; // a "=" follows the name
    // The value's own characters, quotes included, as the shell finds them: [valueBegin, valueEnd).
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    // Why the shell does not run this line as the assignment of this value; empty when it does.
    std::string inactiveReason;
    // Why the value cannot be rewritten on this line alone; empty when it can.
    std::string readOnlyReason;
};

// True when the line is a variable line, with its parts; parsed is left empty otherwise. The
// line is read where the shell stands after the lines before it (context), or as a script's
// first line.
bool ParseExportLine(std::string_view line, const ShellLine& context, ExportLine& parsed);
bool ParseExportLine(std::string_view line, ExportLine& parsed);
// The same, giving only the name and the value (both empty for other lines).
bool ParseExportLine(std::string_view line, std::string& name, std::string& value);

// Every line of a script, read in order: the variable line it is, or nothing. A live
// "export NAME" without "=" exports what the latest live assignment of NAME before it set
// (NAME=value on a line of its own or in a list, or "export NAME=value"): it holds that value
// (and its quoting), the value the board gets; a new value is written behind its own name,
// which the board then gets instead. When that assignment's value cannot be read on its line
// alone, neither can this one's.
std::vector<std::optional<ExportLine>> ParseScriptLines(const std::vector<std::string_view>& lines);

// The value written so that a POSIX shell reads exactly it: as it is when it holds only
// characters that mean nothing to the shell, in the quoting asked for otherwise, double
// quotes (with " $ ` \ escaped) when single quotes cannot hold it. A line break cannot be
// written on one line: check with HasLineBreak first.
std::string QuoteExportValue(std::string_view value, ExportQuote quote);
bool HasLineBreak(std::string_view value);

// Shell text written so that it stays the one word it was on its line, in the quoting asked
// for (double quotes or none): what would end that word (a closing double quote; outside
// quotes a blank or an operator) and a backslash that would take the character behind the
// text are escaped, nothing else. Nothing when the written word is not shown to be whole as
// the shell reads it (IsWholeShellWord): a quote or substitution left open would make the
// shell read on into the lines behind it, a comment in a $( ) hides its ")".
std::optional<std::string> QuoteShellText(std::string_view text, ExportQuote quote);

// The line with only the value's own characters replaced by the new value (and a "=" put
// behind a name that had none); the rest of the line, a comment included, stays byte for byte.
// A value of shell text is written as such (QuoteShellText), any other exactly
// (QuoteExportValue); nothing when the line cannot hold it.
std::optional<std::string> FormatExportLine(std::string_view line, const ExportLine& parsed, std::string_view value);

} // namespace brevik
