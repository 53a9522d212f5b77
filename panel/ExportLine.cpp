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

// The text between double quotes as the shell reads it: a backslash keeps its meaning only
// before $ ` " and itself.
std::string UnescapeDoubleQuoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char next = text[i + 1];
            if (next == '$' || next == '`' || next == '"' || next == '\\') {
                out += next;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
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

// The value as the user sees it: one pair of quotes around all of it is the shell's; any
// other word, and the text inside double quotes in which the shell expands something, is
// shown as it is written.
void SetShownValue(std::string_view raw, ExportLine& parsed)
{
    parsed.shellText = HoldsExpansion(raw);
    if (raw.size() >= 2 && raw.front() == '\'' && raw.back() == '\'' && raw.find('\'', 1) == raw.size() - 1) {
        parsed.quote = ExportQuote::Single;
        parsed.value = std::string(raw.substr(1, raw.size() - 2));
    } else if (raw.size() >= 2 && raw.front() == '"' && FindClosingQuote(raw, 0) == raw.size() - 1) {
        parsed.quote = ExportQuote::Double;
        const std::string_view inside = raw.substr(1, raw.size() - 2);
        parsed.value = parsed.shellText ? std::string(inside) : UnescapeDoubleQuoted(inside);
    } else {
        parsed.value = std::string(raw);
    }
}

// The name and value behind "export" at p, read as the shell splits words, whatever the
// line is. False when nothing names a variable.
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
    const size_t nameBegin = p;
    while (p < n && !IsShellBlank(line[p]) && line[p] != '=' && !IsShellOperatorChar(line[p]))
        ++p;
    if (p == nameBegin)
        return false;
    parsed.name = std::string(line.substr(nameBegin, p - nameBegin));
    parsed.valueBegin = parsed.valueEnd = p;
    const size_t eq = skipBlanks(p);
    const bool hasEquals = eq < n && line[eq] == '=';
    if (blanksAroundEquals || (hasEquals && eq > p))
        parsed.inactiveReason = parsed.readOnlyReason =
            "Blanks stand around \"=\": the shell does not assign this value.";
    if (!hasEquals)
        return true;
    parsed.hasEquals = true;
    size_t v = eq + 1;
    if (!parsed.readOnlyReason.empty()) {
        while (v < n && (line[v] == '=' || IsShellBlank(line[v])))
            ++v;
    }
    std::string open;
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
    SetShownValue(line.substr(v, end - v), parsed);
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

} // namespace

bool ParseExportLine(std::string_view line, const ShellLine& context, ExportLine& parsed)
{
    parsed = ExportLine{};
    const size_t at = line.find(kExport);
    if (at == npos)
        return false;
    ExportLine result;
    if (!ParseAssignment(line, at + kExport.size(), result))
        return false;
    bool readOnly = false;
    std::string reason = InactiveReason(context, at, readOnly);
    if (!reason.empty()) {
        if (readOnly)
            result.readOnlyReason = reason;
        result.inactiveReason = std::move(reason);
    }
    parsed = std::move(result);
    return true;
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
    // The operators in the gap before word i (or after the last word for i == size).
    auto gap = [&](size_t i) {
        const size_t from = i == 0 ? 0 : words[i - 1].end;
        const size_t to = i < words.size() ? words[i].begin : std::min(line.size(), context.comment);
        std::string ops;
        for (size_t k = from; k < to && k < line.size(); ++k)
            if (IsShellOperatorChar(line[k]))
                ops += line[k];
        return ops;
    };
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

std::vector<std::optional<ExportLine>> ParseScriptLines(const std::vector<std::string_view>& lines)
{
    std::vector<std::optional<ExportLine>> parsed(lines.size());
    ShellLineReader shell;
    // The latest live assignment of each name, as its line holds it.
    std::map<std::string, ExportLine> assigned;
    auto assign = [&](std::string_view text, size_t at) {
        ExportLine a;
        if (ParseAssignment(text, at, a) && a.hasEquals)
            assigned[a.name] = std::move(a);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const ShellLine context = shell.Read(lines[i]);
        const std::vector<size_t> assignments = ShellAssignments(lines[i], context);
        const size_t exportAt = lines[i].find(kExport);
        auto assignment = assignments.begin();
        for (; assignment != assignments.end() && *assignment < exportAt; ++assignment)
            assign(lines[i], *assignment);
        ExportLine line;
        if (ParseExportLine(lines[i], context, line)) {
            if (line.inactiveReason.empty() && line.hasEquals) {
                assigned[line.name] = line;
            } else if (auto it = assigned.find(line.name); line.inactiveReason.empty() && it != assigned.end()) {
                line.value = it->second.value;
                line.quote = it->second.quote;
                line.shellText = it->second.shellText;
                if (line.readOnlyReason.empty() && !it->second.readOnlyReason.empty())
                    line.readOnlyReason =
                        "The value is set on an earlier line that the panel cannot read alone: " + it->second.readOnlyReason;
            }
            parsed[i] = std::move(line);
        }
        for (; assignment != assignments.end(); ++assignment)
            assign(lines[i], *assignment);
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
    std::string out(line.substr(0, parsed.valueBegin));
    if (!parsed.hasEquals)
        out += '=';
    out += written;
    out += line.substr(parsed.valueEnd);
    return out;
}

} // namespace brevik
