// The line format of the board's environment script: which lines are variable lines
// ("export NAME=value"), which variables each sets or exports with their values, whether the
// board's shell runs them as assignments, and how a value is rewritten so that the shell reads
// exactly that value (or, for a value of shell text, expands in it what it expands in that
// text) and every other byte of the line stays as it was.
#pragma once

#include "panel/ShellWords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevik {

enum class ExportQuote { None, Single, Double };

// One variable a line sets or exports, with the places of its parts in the line.
struct ExportLine {
    std::string name;
    // The value as the shell reads it: quotes removed and escapes taken; but for shell text
    // (below) as written, without only the pair of double quotes that holds it all, and for a
    // value the line cannot hold alone (readOnlyReason) the rest of the line as written.
    std::string value;
    // The quotes that hold all of the value, counting a quote opened before the name.
    ExportQuote quote = ExportQuote::None;
    // The shell expands something in the value ($NAME, ${...}, $(...), backquotes, a ~ that
    // begins it or follows a ":"): value is then the script's own text, escapes and all (inside
    // the pair of double quotes that holds it all, if one does), and a new value is written as
    // such text too, so that the shell still expands what it finds in it.
    bool shellText = false;
    bool hasEquals = false; // a "=" follows the name
    // The quote (' or ") opened before the name of a word that is a whole assignment in quotes
    // ("NAME=value"); the value's characters then begin inside it. '\0' for NAME=value.
    char openQuote = '\0';
    // The value's own characters as the shell finds them, quotes included (for a word in
    // quotes, from behind the "=" to the end of the word): [valueBegin, valueEnd).
    size_t valueBegin = 0;
    size_t valueEnd = 0;
    // The script line those places are in (ParseScriptLines): this variable's own line, or for
    // an "export NAME" the earlier line that set the value.
    size_t valueLine = 0;
    // Why the shell does not run this line as the assignment of this value; empty when it does.
    std::string inactiveReason;
    // Why the value cannot be rewritten on this line alone; empty when it can.
    std::string readOnlyReason;
};

// The variables of a line, in the order of the line: every word behind every "export" the
// shell runs on it (NAME=value, "NAME=value" or NAME alone), and, where the first "export" of
// the line is not one it runs (a commented-out line, one inside a longer word), the name behind
// that one, with the reason. Empty for a line that is no variable line. The line is read where
// the shell stands after the lines before it (context).
std::vector<ExportLine> ParseLineVariables(std::string_view line, const ShellLine& context);
// The first of them: true when the line is a variable line, with its parts; parsed is left
// empty otherwise. Without a context the line is read as a script's first line.
bool ParseExportLine(std::string_view line, const ShellLine& context, ExportLine& parsed);
bool ParseExportLine(std::string_view line, ExportLine& parsed);
// The same, giving only the name and the value (both empty for other lines).
bool ParseExportLine(std::string_view line, std::string& name, std::string& value);

// The variables of every line of a script, read in order. A live "export NAME" without "="
// exports what the latest live assignment of NAME before it set (NAME=value on a line of its
// own or in a list, or "export NAME=value"): it holds that value (and its quoting) and the
// places of that assignment's value, so that a new value is written there and the board gets it
// through the export, which stays as it is. When that assignment's value cannot be read on its
// line alone, neither can this one's. An "export NAME" of nothing set before holds its own
// place behind the name, and a new value is written there.
std::vector<std::vector<ExportLine>> ParseScriptLines(const std::vector<std::string_view>& lines);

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
// (QuoteExportValue); in a word that is a whole assignment in quotes it is written inside the
// quote opened before the name. Nothing when the line cannot hold it.
std::optional<std::string> FormatExportLine(std::string_view line, const ExportLine& parsed, std::string_view value);

} // namespace brevik
