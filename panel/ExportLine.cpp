#include "panel/ExportLine.h"

#include "panel/PanelHelpers.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <map>

namespace brevik {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kExport = "export";

// Characters a POSIX shell takes literally in an unquoted word.
bool IsShellLiteral(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '/' || c == ':' || c == ',' || c == '+' || c == '@' || c == '%';
}

// True when the shell expands something in the word as written: a parameter or a command
// substitution (or arithmetic) outside single quotes, or, outside any quotes, a ~ that begins
// the value or follows a ":" (an assignment's tilde expansion).
bool HoldsExpansion(std::string_view word)
{
    auto opensParameter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '{' ||
               c == '(' || std::string_view("@*#?-$!").find(c) != npos;
    };
    bool inDouble = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' && !inDouble) {
            i = word.find('\'', i + 1);
            if (i == npos)
                return false;
        } else if (c == '"') {
            inDouble = !inDouble;
        } else if (c == '`' || (c == '$' && i + 1 < word.size() && opensParameter(word[i + 1]))) {
            return true;
        } else if (c == '~' && !inDouble && (i == 0 || word[i - 1] == ':')) {
            return true;
        }
    }
    return false;
}

// The value as the user sees it: as the shell reads it, quotes and escapes taken, when nothing
// in it expands; else the text as written, inside the pair of double quotes that holds it all.
// One pair of quotes around all of it is the quoting a new value is written in.
void SetShownValue(std::string_view raw, ExportLine& parsed)
{
    parsed.shellText = HoldsExpansion(raw);
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'' && raw.find('\'', 1) == raw.size() - 1)
        parsed.quote = ExportQuote::Single;
    else if (raw.size() >= 2 && raw.front() == '"' && FindClosingQuote(raw, 0) == raw.size() - 1)
        parsed.quote = ExportQuote::Double;
    if (!parsed.shellText)
        parsed.value = UnquotedShellWord(raw);
    else if (parsed.quote == ExportQuote::Double)
        parsed.value = std::string(raw.substr(1, raw.size() - 2));
    else
        parsed.value = std::string(raw);
}

// The name and value of the word at p (blanks before it skipped), read as the shell splits
// words, whatever the line is. False when nothing names a variable.
bool ParseAssignment(std::string_view line, size_t p, ExportLine& parsed)
{
    const size_t n = line.size();
    auto skipBlanks = [&](size_t at) {
        while (at < n && IsShellBlank(line[at]))
            ++at;
        return at;
    };
    // "export = NAME = value" names NAME with the value, but the shell assigns nothing so.
    bool blanksAroundEquals = false;
    p = skipBlanks(p);
    while (p < n && line[p] == '=') {
        blanksAroundEquals = true;
        p = skipBlanks(p + 1);
    }
    const std::string blanksReason = "Blanks stand around \"=\": the shell does not assign this value.";
    // A word in quotes may hold the name: a whole assignment ("NAME=value", the value begins
    // inside the quote) or the name alone ("NAME", "NAME"=value); the shell takes it unquoted.
    const bool quotedWord = p < n && (line[p] == '"' || line[p] == '\'');
    const std::string_view inQuotes = quotedWord ? line.substr(p + 1) : std::string_view();
    const size_t equals = inQuotes.find('='), close = quotedWord ? inQuotes.find(line[p]) : npos;
    auto endsName = [&](size_t at) {
        return at >= n || line[at] == '=' || IsShellBlank(line[at]) || IsShellOperatorChar(line[at]);
    };
    // What the shell has open where the value begins: the quote of a whole assignment in quotes.
    std::string open;
    size_t v = 0;
    if (quotedWord && equals != npos && IsAssignmentWord(inQuotes.substr(0, equals + 1))) {
        parsed.name = std::string(inQuotes.substr(0, equals));
        parsed.openQuote = line[p];
        parsed.hasEquals = true;
        open = std::string(1, line[p]);
        v = p + 1 + equals + 1;
        if (blanksAroundEquals)
            parsed.inactiveReason = parsed.readOnlyReason = blanksReason;
    } else {
        const size_t nameBegin = p;
        if (quotedWord && close != npos && endsName(p + close + 2) &&
            IsAssignmentWord(std::string(inQuotes.substr(0, close)) + "=")) {
            parsed.name = std::string(inQuotes.substr(0, close));
            p += close + 2;
        } else {
            while (p < n && !IsShellBlank(line[p]) && line[p] != '=' && !IsShellOperatorChar(line[p]))
                ++p;
            if (p == nameBegin)
                return false;
            parsed.name = std::string(line.substr(nameBegin, p - nameBegin));
            // Quotes or an escape in it, or a blank inside them (export "a b"): the shell sets
            // nothing by that name, and a value written behind it could split or join words.
            if (!IsAssignmentWord(parsed.name + "="))
                parsed.readOnlyReason =
                    "\"" + parsed.name + "\" is not a name the shell can set: the panel cannot write a value for it.";
        }
        parsed.valueBegin = parsed.valueEnd = p;
        const size_t eq = skipBlanks(p);
        const bool hasEquals = eq < n && line[eq] == '=';
        const bool blanks = blanksAroundEquals || (hasEquals && eq > p);
        if (blanks) {
            parsed.inactiveReason = blanksReason;
            if (parsed.readOnlyReason.empty())
                parsed.readOnlyReason = blanksReason;
        }
        if (!hasEquals)
            return true;
        parsed.hasEquals = true;
        v = eq + 1;
        if (blanks) {
            while (v < n && (line[v] == '=' || IsShellBlank(line[v])))
                ++v;
        }
    }
    bool continued = false;
    const size_t end = ScanShellWord(line, v, open, &continued);
    parsed.valueBegin = v;
    if (continued || !open.empty()) {
        parsed.readOnlyReason = continued ? "The value goes on over the next line (this line ends with a backslash): "
                                            "the panel cannot rewrite it on this line alone."
                                          : "A quote or substitution in the value does not close on this line: the "
                                            "panel cannot rewrite it on this line alone.";
        parsed.value = std::string(platform::trimmed(line.substr(v)));
        parsed.valueEnd = v + parsed.value.size();
        return true;
    }
    parsed.valueEnd = end;
    // Inside a whole assignment in quotes the value is read as the word its quote begins.
    SetShownValue(std::string(parsed.openQuote ? 1 : 0, parsed.openQuote) + std::string(line.substr(v, end - v)),
                  parsed);
    return true;
}

// Why the shell does not run the "export" at `at` as a command; empty when it does.
std::string InactiveReason(const ShellLine& context, size_t at, bool& readOnly)
{
    readOnly = false;
    if (context.start == ShellLine::Start::HereDocument) {
        readOnly = true;
        return "This line is the text of a here-document: the shell runs nothing on it.";
    }
    if (at >= context.comment)
        return "This line is commented out: the shell does not run it.";
    for (const ShellWord& word : context.words) {
        if (at < word.begin || at >= word.end)
            continue;
        if (word.carried) {
            readOnly = true;
            return context.start == ShellLine::Start::Inside
                       ? "This line lies inside quotes or a substitution begun on an earlier line: the shell does "
                         "not run it as an assignment."
                       : "This line goes on with a word of the line before: the shell does not run it as an "
                         "assignment.";
        }
        if (word.begin != at || word.end != at + kExport.size()) {
            // Quotes of that word may hold the value: a new one could open or close them.
            readOnly = true;
            return "\"export\" stands inside a longer word here: the shell runs no export.";
        }
        if (!word.command)
            return "\"export\" is not a command here but a word given to another command: the shell assigns "
                   "nothing.";
        return {};
    }
    readOnly = true;
    return "\"export\" stands inside a longer word here: the shell runs no export.";
}

// The operators in the gap before word i of the line (behind the last word for i == size).
std::string OperatorsBefore(std::string_view line, const ShellLine& context, size_t i)
{
    const std::vector<ShellWord>& words = context.words;
    const size_t from = i == 0 ? 0 : words[i - 1].end;
    const size_t to = i < words.size() ? words[i].begin : std::min(line.size(), context.comment);
    std::string ops;
    for (size_t k = from; k < to && k < line.size(); ++k)
        if (IsShellOperatorChar(line[k]))
            ops += line[k];
    return ops;
}

// The words given to the "export" command that is word w of the line, up to the operator or
// comment that ends the command, each a variable; behind one that the panel cannot read to its
// end (blanks around its "=", a value that goes on past the line) no more are taken.
void ExportArguments(std::string_view line, const ShellLine& context, size_t w, std::vector<ExportLine>& found)
{
    const std::vector<ShellWord>& words = context.words;
    size_t taken = words[w].end; // where the last variable read ends
    for (size_t k = w + 1; k < words.size() && OperatorsBefore(line, context, k).empty(); ++k) {
        if (words[k].begin < taken)
            continue;
        const std::string_view word = line.substr(words[k].begin, words[k].end - words[k].begin);
        // "2>file": the digits name what is redirected, they are no argument.
        const bool redirects = words[k].end < line.size() && (line[words[k].end] == '<' || line[words[k].end] == '>');
        if (redirects && word.find_first_not_of("0123456789") == npos)
            break;
        ExportLine variable;
        if (!ParseAssignment(line, words[k].begin, variable))
            break;
        taken = variable.valueEnd;
        const bool last = !variable.readOnlyReason.empty();
        found.push_back(std::move(variable));
        if (last)
            break;
    }
}

bool IsExportCommand(std::string_view line, const ShellWord& word)
{
    return word.command && !word.carried && line.substr(word.begin, word.end - word.begin) == kExport;
}

} // namespace

std::vector<ExportLine> ParseLineVariables(std::string_view line, const ShellLine& context)
{
    std::vector<ExportLine> found;
    const size_t first = line.find(kExport);
    if (first == npos)
        return found;
    const std::vector<ShellWord>& words = context.words;
    const bool firstRuns = std::any_of(words.begin(), words.end(), [&](const ShellWord& word) {
        return word.begin == first && IsExportCommand(line, word);
    });
    ExportLine notRun;
    if (!firstRuns && ParseAssignment(line, first + kExport.size(), notRun)) {
        bool readOnly = false;
        notRun.inactiveReason = InactiveReason(context, first, readOnly);
        if (readOnly)
            notRun.readOnlyReason = notRun.inactiveReason;
        found.push_back(std::move(notRun));
    }
    for (size_t w = 0; w < words.size(); ++w)
        if (IsExportCommand(line, words[w]))
            ExportArguments(line, context, w, found);
    return found;
}

bool ParseExportLine(std::string_view line, const ShellLine& context, ExportLine& parsed)
{
    std::vector<ExportLine> found = ParseLineVariables(line, context);
    parsed = found.empty() ? ExportLine{} : std::move(found.front());
    return !found.empty();
}

bool ParseExportLine(std::string_view line, ExportLine& parsed)
{
    ShellLineReader first;
    return ParseExportLine(line, first.Read(line), parsed);
}

bool ParseExportLine(std::string_view line, std::string& name, std::string& value)
{
    ExportLine parsed;
    bool ok = ParseExportLine(line, parsed);
    name = std::move(parsed.name);
    value = std::move(parsed.value);
    return ok;
}

namespace {

// Where the plain assignments of a line begin that set the shell's own variables: the
// assignment words of a simple command that holds nothing else (with a command after them
// they are set for that command alone) and that runs in this shell.
std::vector<size_t> ShellAssignments(std::string_view line, const ShellLine& context)
{
    std::vector<size_t> found;
    const std::vector<ShellWord>& words = context.words;
    auto gap = [&](size_t i) { return OperatorsBefore(line, context, i); };
    // A pipeline's part, a command in the background and a subshell run in another shell.
    auto runsHere = [](const std::string& op) {
        return op != "|" && op != "&" && op != "|&" && op.find_first_of("()") == std::string::npos;
    };
    size_t first = 0;
    while (first < words.size()) {
        size_t last = first + 1;
        while (last < words.size() && gap(last).empty())
            ++last;
        bool assignsOnly = true;
        for (size_t k = first; k < last && assignsOnly; ++k)
            assignsOnly = words[k].command && !words[k].carried &&
                          IsAssignmentWord(line.substr(words[k].begin, words[k].end - words[k].begin));
        const bool before = first == 0 ? context.start == ShellLine::Start::Command : runsHere(gap(first));
        if (assignsOnly && before && runsHere(gap(last)))
            for (size_t k = first; k < last; ++k)
                found.push_back(words[k].begin);
        first = last;
    }
    return found;
}

} // namespace

std::vector<std::vector<ExportLine>> ParseScriptLines(const std::vector<std::string_view>& lines)
{
    std::vector<std::vector<ExportLine>> parsed(lines.size());
    ShellLineReader shell;
    // The latest live assignment of each name, as its line holds it.
    std::map<std::string, ExportLine> assigned;
    auto assign = [&](std::string_view text, size_t at, size_t line) {
        ExportLine a;
        if (ParseAssignment(text, at, a) && a.hasEquals) {
            a.valueLine = line;
            assigned[a.name] = std::move(a);
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShellLine context = shell.Read(lines[i]);
        const std::vector<size_t> assignments = ShellAssignments(lines[i], context);
        auto assignment = assignments.begin();
        for (ExportLine& variable : parsed[i] = ParseLineVariables(lines[i], context)) {
            variable.valueLine = i;
            for (; assignment != assignments.end() && *assignment < variable.valueBegin; ++assignment)
                assign(lines[i], *assignment, i);
            if (!variable.inactiveReason.empty())
                continue;
            if (variable.hasEquals) {
                assigned[variable.name] = variable;
            } else if (auto it = assigned.find(variable.name); it != assigned.end()) {
                const std::string ownReason = std::move(variable.readOnlyReason);
                variable = it->second;
                variable.readOnlyReason = ownReason;
                if (ownReason.empty() && !it->second.readOnlyReason.empty())
                    variable.readOnlyReason =
                        "The value is set before, where the panel cannot read it alone: " + it->second.readOnlyReason;
            }
        }
        for (; assignment != assignments.end(); ++assignment)
            assign(lines[i], *assignment, i);
    }
    return parsed;
}

bool HasLineBreak(std::string_view value)
{
    return value.find_first_of("\r\n") != npos;
}

std::string QuoteExportValue(std::string_view value, ExportQuote quote)
{
    bool literal = true;
    for (char c : value)
        literal = literal && IsShellLiteral(c);
    if (quote == ExportQuote::None && literal)
        return std::string(value);
    if (quote == ExportQuote::Single && value.find('\'') == npos)
        return "'" + std::string(value) + "'";
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '$' || c == '`' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::string> QuoteShellText(std::string_view text, ExportQuote quote)
{
    const std::string_view context = quote == ExportQuote::Double ? "\"" : "";
    // What the shell has open behind the text so far, inside the word's own quoting.
    auto scan = [&](std::string_view s, std::string& open, bool& continued) {
        open = context;
        return ScanShellWord(s, 0, open, &continued);
    };
    std::string out;
    std::string open;
    bool continued = false;
    for (char c : text) {
        out += c;
        // Only a double quote closes the word's own quotes, only a blank or an operator ends
        // an unquoted word; where such a c did, it is meant as a character of the value.
        const bool mayEnd = quote == ExportQuote::Double ? c == '"' : IsShellBlank(c) || IsShellOperatorChar(c);
        if (mayEnd && (scan(out, open, continued) < out.size() || open.compare(0, context.size(), context) != 0))
            out.insert(out.size() - 1, 1, '\\');
    }
    scan(out, open, continued);
    if (continued)
        out += '\\';
    if (open != context)
        return std::nullopt;
    std::string word = quote == ExportQuote::Double ? "\"" + out + "\"" : out;
    // The escapes above go where this panel's own reading of the line would end the word; the
    // shell reads more (comments and case patterns in a $( ), what a backquote holds, a ${...}
    // it cannot expand), and the word is written only when it is whole as the shell reads it.
    if (!IsWholeShellWord(word))
        return std::nullopt;
    return word;
}

std::optional<std::string> FormatExportLine(std::string_view line, const ExportLine& parsed, std::string_view value)
{
    std::string written;
    if (!parsed.shellText) {
        written = QuoteExportValue(value, parsed.quote);
    } else if (std::optional<std::string> text = QuoteShellText(value, parsed.quote)) {
        written = std::move(*text);
    } else {
        return std::nullopt;
    }
    // In a whole assignment in quotes the written word's own opening quote is the one before
    // the name; a word quoted otherwise begins behind that quote, closed at once ('NAME='"it's").
    if (parsed.openQuote)
        written = !written.empty() && written.front() == parsed.openQuote ? written.substr(1)
                                                                           : parsed.openQuote + written;
    std::string out(line.substr(0, parsed.valueBegin));
    if (!parsed.hasEquals)
        out += '=';
    out += written;
    out += line.substr(parsed.valueEnd);
    return out;
}

} // namespace brevik
