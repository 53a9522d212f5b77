#include "panel/ShellWords.h"

#include <algorithm>
#include <array>

namespace brevik {

namespace {

constexpr size_t npos = std::string_view::npos;

// Words after which the shell still expects the name of a command.
bool KeepsCommandPosition(std::string_view word)
{
    static constexpr std::array<std::string_view, 9> words = {"if", "then", "else", "elif", "do",
                                                              "while", "until", "!", "{"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A here-document's closing word as the shell compares it: quotes and backslashes removed.
std::string Unquoted(std::string_view word)
{
    std::string out;
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size())
            out += word[++i];
        else if (word[i] != '\'' && word[i] != '"')
            out += word[i];
    }
    return out;
}

// The length of the operator at pos: the longest of the shell's operators that stands there.
size_t OperatorLength(std::string_view line, size_t pos)
{
    static constexpr std::array<std::string_view, 10> longer = {"<<-", ";;", "&&", "||", "<<", ">>",
                                                                "<&", ">&", "<>", ">|"};
    for (std::string_view op : longer)
        if (line.compare(pos, op.size(), op) == 0)
            return op.size();
    return 1;
}

} // namespace

// NAME=... in front of a command sets a variable for it; the command's name comes after.
bool IsAssignmentWord(std::string_view word)
{
    size_t eq = word.find('=');
    if (eq == npos || eq == 0 || (word[0] >= '0' && word[0] <= '9'))
        return false;
    return std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(eq), [](char c) {
        return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

bool IsShellBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool IsShellOperatorChar(char c)
{
    return c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '<' || c == '>';
}

size_t ScanShellWord(std::string_view line, size_t pos, std::string& open, bool* continued)
{
    *continued = false;
    const size_t n = line.size();
    auto opensSubstitution = [&](size_t at) { return line[at] == '$' && at + 1 < n && (line[at + 1] == '(' || line[at + 1] == '{'); };
    while (pos < n) {
        const char c = line[pos];
        const char top = open.empty() ? '\0' : open.back();
        if (top == '\'') {
            if (c == '\'')
                open.pop_back();
            ++pos;
            continue;
        }
        if (c == '\\') {
            if (pos + 1 >= n) {
                *continued = true;
                return n;
            }
            pos += 2;
            continue;
        }
        if (top == '`' || top == '"') {
            if (c == top)
                open.pop_back();
            else if (top == '"' && c == '`')
                open.push_back('`');
            else if (top == '"' && opensSubstitution(pos))
                open.push_back(line[++pos] == '(' ? ')' : '}');
            ++pos;
            continue;
        }
        if (c == '\'' || c == '"' || c == '`') {
            open.push_back(c);
        } else if (opensSubstitution(pos)) {
            open.push_back(line[++pos] == '(' ? ')' : '}');
        } else if (top == ')') {
            if (c == '(')
                open.push_back(')');
            else if (c == ')')
                open.pop_back();
        } else if (top == '}') {
            if (c == '}')
                open.pop_back();
        } else if (IsShellBlank(c) || IsShellOperatorChar(c)) {
            return pos;
        }
        ++pos;
    }
    return n;
}

void ShellLineReader::EndWord(std::string_view text, bool command)
{
    if (delimiterNext_) {
        announced_.push_back(HereDocument{Unquoted(text), stripTabsNext_});
        delimiterNext_ = false;
    } else if (redirectNext_) {
        redirectNext_ = false;
    } else {
        commandNext_ = command && (KeepsCommandPosition(text) || IsAssignmentWord(text));
    }
}

ShellLine ShellLineReader::Read(std::string_view line)
{
    ShellLine out;
    if (!bodies_.empty()) {
        out.start = ShellLine::Start::HereDocument;
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (bodies_.front().stripTabs)
            text.remove_prefix(std::min(text.find_first_not_of('\t'), text.size()));
        if (text == bodies_.front().delimiter)
            bodies_.pop_front();
        return out;
    }

    out.start = !open_.empty()  ? ShellLine::Start::Inside
                : continued_    ? ShellLine::Start::Continued
                                : ShellLine::Start::Command;
    const size_t n = line.size();
    size_t pos = 0;
    bool continued = false;
    const bool carried = !open_.empty() || (continued_ && inWord_);
    continued_ = false;
    inWord_ = false;
    if (carried) {
        // The word began on an earlier line; what it was is not known here, so it names no command.
        const size_t end = ScanShellWord(line, 0, open_, &continued);
        out.words.push_back(ShellWord{0, end, false, true});
        if (end >= n && (continued || !open_.empty())) {
            continued_ = continued;
            inWord_ = true;
            return out;
        }
        EndWord({}, false);
        pos = end;
    }

    for (;;) {
        while (pos < n && IsShellBlank(line[pos]))
            ++pos;
        if (pos >= n)
            break;
        const char c = line[pos];
        if (c == '#') {
            out.comment = pos;
            break;
        }
        if (c == '\\' && pos + 1 == n) { // a backslash between words joins the next line
            continued_ = true;
            return out;
        }
        if (IsShellOperatorChar(c)) {
            const size_t length = OperatorLength(line, pos);
            const std::string_view op = line.substr(pos, length);
            pos += length;
            if (op == "<<" || op == "<<-") {
                delimiterNext_ = true;
                stripTabsNext_ = op == "<<-";
            } else if (c == '<' || c == '>') {
                redirectNext_ = true;
            } else {
                commandNext_ = true;
                redirectNext_ = delimiterNext_ = false;
            }
            continue;
        }
        const bool command = commandNext_ && !redirectNext_ && !delimiterNext_;
        const size_t end = ScanShellWord(line, pos, open_, &continued);
        out.words.push_back(ShellWord{pos, end, command, false});
        if (end >= n && (continued || !open_.empty())) {
            continued_ = continued;
            inWord_ = true;
            commandNext_ = false;
            return out;
        }
        EndWord(line.substr(pos, end - pos), command);
        pos = end;
    }
    // The end of a line ends the command, unless an operator before it asks for more; either
    // way the next word names a command.
    commandNext_ = true;
    redirectNext_ = delimiterNext_ = false;
    for (HereDocument& h : announced_)
        bodies_.push_back(std::move(h));
    announced_.clear();
    return out;
}

} // namespace brevik
