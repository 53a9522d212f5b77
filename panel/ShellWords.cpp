#include "panel/ShellWords.h"

#include <algorithm>
#include <array>
#include <optional>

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

namespace {

// ScanShellWord, but stopping behind the character that closes a construct when fewer than
// `keep` of them stay open.
size_t ScanWord(std::string_view line, size_t pos, std::string& open, bool* continued, size_t keep)
{
    *continued = false;
    const size_t n = line.size();
    auto opensSubstitution = [&](size_t at) { return line[at] == '$' && at + 1 < n && (line[at + 1] == '(' || line[at + 1] == '{'); };
    auto close = [&] {
        open.pop_back();
        return open.size() < keep;
    };
    while (pos < n) {
        const char c = line[pos];
        const char top = open.empty() ? '\0' : open.back();
        if (top == '\'') {
            if (c == '\'' && close())
                return pos + 1;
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
            if (c == top) {
                if (close())
                    return pos + 1;
            } else if (top == '"' && c == '`') {
                open.push_back('`');
            } else if (top == '"' && opensSubstitution(pos)) {
                open.push_back(line[++pos] == '(' ? ')' : '}');
            }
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
            else if (c == ')' && close())
                return pos + 1;
        } else if (top == '}') {
            if (c == '}' && close())
                return pos + 1;
        } else if (IsShellBlank(c) || IsShellOperatorChar(c)) {
            return pos;
        }
        ++pos;
    }
    return n;
}

} // namespace

size_t ScanShellWord(std::string_view line, size_t pos, std::string& open, bool* continued)
{
    return ScanWord(line, pos, open, continued, 0);
}

size_t FindClosingQuote(std::string_view text, size_t pos)
{
    std::string open(1, text[pos]);
    bool continued = false;
    const size_t end = ScanWord(text, pos + 1, open, &continued, 1);
    return open.empty() ? end - 1 : npos;
}

namespace {

// The proof behind IsWholeShellWord. Each reader takes the text and the place just behind what
// opened its construct and gives the place behind its end, or npos when it cannot show the
// construct whole.

// Where a word stands: among a command's words (a blank or an operator ends it), or in the
// word of a ${NAME<op>word} (only "}" ends it), unquoted or inside double quotes.
enum class WordIn { Command, Braces, BracesInQuotes };

// The characters after a backslash in the word of a ${...} inside double quotes that dash and
// bash alike take as escaped, in quotes of that word or not; they differ on the others.
bool EscapedInBracesInQuotes(char c)
{
    return std::string_view("\"$`\\}").find(c) != npos;
}

bool IsNameStart(char c)
{
    return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsSpecialParameter(char c)
{
    return std::string_view("@*#?-$!").find(c) != npos;
}

// Words the shell takes as its grammar's own where a command's name would stand. Only those
// of case are followed; any other means a compound command, which is not proved whole here.
bool IsReservedWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 16> words = {"if",    "then", "else", "elif", "fi", "do",
                                                               "done",  "while", "until", "for", "in", "{",
                                                               "}",     "!",     "case", "esac"};
    return std::find(words.begin(), words.end(), word) != words.end();
}

size_t ReadWord(std::string_view s, size_t pos, WordIn in);
size_t ReadCommands(std::string_view s, size_t pos, bool toParenthesis);

bool IsWholeCommandList(std::string_view s)
{
    return ReadCommands(s, 0, false) == s.size();
}

// From behind a backquote to behind the one that closes it. The shell takes a backslash there
// away before $ ` \ (and " inside double quotes), and reads what is left as commands.
size_t ReadBackquoted(std::string_view s, size_t pos, bool inQuotes)
{
    std::string commands;
    for (; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '`')
            return IsWholeCommandList(commands) ? pos + 1 : npos;
        if (c == '\\') {
            if (pos + 1 >= s.size())
                return npos;
            const char next = s[++pos];
            if (!(next == '$' || next == '`' || next == '\\' || (inQuotes && next == '"')))
                commands += '\\';
            commands += next;
        } else {
            commands += c;
        }
    }
    return npos;
}

// From behind "$((" to behind its "))": numbers, names and parameters joined by the shell's
// operators, its parentheses balanced; an expression the shell cannot read stops the script
// where it is expanded.
size_t ReadArithmetic(std::string_view s, size_t pos);

// From the $ at pos to behind what it expands; a $ that opens nothing is a character.
size_t ReadDollar(std::string_view s, size_t pos, bool inQuotes)
{
    const size_t n = s.size();
    size_t p = pos + 1;
    if (p >= n)
        return p;
    const char c = s[p];
    if (c == '(')
        return p + 1 < n && s[p + 1] == '(' ? ReadArithmetic(s, p + 2) : ReadCommands(s, p + 1, true);
    if (IsNameStart(c)) {
        while (p < n && (IsNameStart(s[p]) || IsDigit(s[p])))
            ++p;
        return p;
    }
    if (IsDigit(c) || IsSpecialParameter(c))
        return p + 1;
    if (c != '{')
        return p;
    // ${#}, ${#NAME}: a count; else a parameter, then "}" or an operator and its word.
    ++p;
    auto parameterEnd = [&](size_t at, bool special) {
        if (at < n && IsNameStart(s[at])) {
            while (at < n && (IsNameStart(s[at]) || IsDigit(s[at])))
                ++at;
            return at;
        }
        if (at < n && IsDigit(s[at])) {
            while (at < n && IsDigit(s[at]))
                ++at;
            return at;
        }
        return special && at < n && IsSpecialParameter(s[at]) ? at + 1 : npos;
    };
    if (p < n && s[p] == '#') {
        if (p + 1 < n && s[p + 1] == '}')
            return p + 2;
        const size_t end = parameterEnd(p + 1, false);
        return end < n && s[end] == '}' ? end + 1 : npos;
    }
    p = parameterEnd(p, true);
    if (p >= n)
        return npos;
    if (s[p] == '}')
        return p + 1;
    const bool pattern = s[p] == '%' || s[p] == '#';
    if (s[p] == ':' && p + 1 < n && std::string_view("-=?+").find(s[p + 1]) != npos)
        p += 2;
    else if (std::string_view("-=?+").find(s[p]) != npos)
        p += 1;
    else if (pattern)
        p += p + 1 < n && s[p + 1] == s[p] ? 2 : 1;
    else
        return npos;
    // The quotes of a pattern quote it also inside double quotes: it is read as if unquoted.
    const size_t end = ReadWord(s, p, inQuotes && !pattern ? WordIn::BracesInQuotes : WordIn::Braces);
    return end < n && s[end] == '}' ? end + 1 : npos;
}

size_t ReadArithmetic(std::string_view s, size_t pos)
{
    static constexpr std::array<std::string_view, 31> operators = {
        "<<=", ">>=", "&&", "||", "<<", ">>", "<=", ">=", "==", "!=", "*=", "/=", "%=", "+=", "-=", "&=",
        "^=",  "|=",  "*",  "/",  "%",  "+",  "-",  "<",  ">",  "&",  "^",  "|",  "=",  "?",  ":"};
    const size_t n = s.size();
    int depth = 0;
    int questions = 0; // "?" still waiting for their ":"
    bool operand = true;
    for (;;) {
        while (pos < n && (s[pos] == ' ' || s[pos] == '\t'))
            ++pos;
        if (pos >= n)
            return npos;
        const char c = s[pos];
        if (operand) {
            if (c == '(') {
                ++depth;
                ++pos;
            } else if (c == '+' || c == '-' || c == '!' || c == '~') {
                ++pos;
            } else if (c == '$') {
                if ((pos = ReadDollar(s, pos, true)) == npos)
                    return npos;
                operand = false;
            } else if (IsNameStart(c)) {
                while (pos < n && (IsNameStart(s[pos]) || IsDigit(s[pos])))
                    ++pos;
                operand = false;
            } else if (IsDigit(c)) {
                const bool hex = c == '0' && pos + 1 < n && (s[pos + 1] == 'x' || s[pos + 1] == 'X');
                const size_t digits = pos += hex ? 2 : 0;
                while (pos < n && (IsDigit(s[pos]) || (hex && std::string_view("abcdefABCDEF").find(s[pos]) != npos)))
                    ++pos;
                if (pos == digits || (pos < n && (IsNameStart(s[pos]) || IsDigit(s[pos]))))
                    return npos;
                operand = false;
            } else {
                return npos;
            }
            continue;
        }
        if (c == ')') {
            if (depth > 0) {
                --depth;
                ++pos;
                continue;
            }
            return pos + 1 < n && s[pos + 1] == ')' && questions == 0 ? pos + 2 : npos;
        }
        auto op = std::find_if(operators.begin(), operators.end(),
                               [&](std::string_view o) { return s.compare(pos, o.size(), o) == 0; });
        if (op == operators.end() || (*op == ":" && questions == 0))
            return npos;
        questions += *op == "?" ? 1 : *op == ":" ? -1 : 0;
        pos += op->size();
        operand = true;
    }
}

// From behind an opening double quote to behind the one that closes it; inBraces: in the word
// of a ${...} that stands in double quotes itself.
size_t ReadDoubleQuoted(std::string_view s, size_t pos, bool inBraces = false)
{
    while (pos < s.size()) {
        const char c = s[pos];
        if (c == '"')
            return pos + 1;
        if (c == '\\')
            pos = pos + 1 < s.size() && (!inBraces || EscapedInBracesInQuotes(s[pos + 1])) ? pos + 2 : npos;
        else if (c == '$')
            pos = ReadDollar(s, pos, true);
        else if (c == '`')
            pos = ReadBackquoted(s, pos + 1, true);
        else if (c == '\n' || c == '\r')
            return npos;
        else
            ++pos;
        if (pos == npos)
            return npos;
    }
    return npos;
}

// From pos to where the word ends (where it stands, see WordIn); npos when something in it is
// not shown whole. Inside double quotes the word of a ${NAME<op>word} other than a pattern
// escapes only what surely stays one character, and double quotes in it quote again (a "}"
// in them is a character) as they do in dash and bash. A single quote there is a character of
// the value to dash and to bash in POSIX mode, while bash otherwise lets it hide a "}" or a
// double quote; only a pair that holds none of what the readings differ on is shown whole.
size_t ReadWord(std::string_view s, size_t pos, WordIn in)
{
    const size_t n = s.size();
    while (pos < n) {
        const char c = s[pos];
        if (c == '\n' || c == '\r')
            return npos;
        if (in == WordIn::Command ? c == ' ' || c == '\t' || IsShellOperatorChar(c) : c == '}')
            return pos;
        if (c == '\\') {
            if (pos + 1 >= n || (in == WordIn::BracesInQuotes && !EscapedInBracesInQuotes(s[pos + 1])))
                return npos;
            pos += 2;
        } else if (c == '\'') {
            const size_t close = s.find('\'', pos + 1);
            const bool differs = in == WordIn::BracesInQuotes && close != npos &&
                                 s.substr(pos + 1, close - pos - 1).find_first_of("\"}\\$`") != npos;
            pos = close == npos || differs ? npos : close + 1;
        } else if (c == '"') {
            pos = ReadDoubleQuoted(s, pos + 1, in == WordIn::BracesInQuotes);
        } else if (c == '$') {
            pos = ReadDollar(s, pos, in == WordIn::BracesInQuotes);
        } else if (c == '`') {
            pos = ReadBackquoted(s, pos + 1, in == WordIn::BracesInQuotes);
        } else {
            ++pos;
        }
        if (pos == npos)
            return npos;
    }
    return n;
}

// Commands from pos: simple commands with redirections, joined by ; & | && ||, subshells and
// case. With toParenthesis, to behind the ")" that ends a $( ), else to the end of the text.
// Each step reads one thing at pos: a step gives nothing to go on, or where the reading ends
// (npos where the list is not shown whole).
class CommandListReader {
public:
    CommandListReader(std::string_view s, size_t pos, bool toParenthesis)
        : s_(s), pos_(pos), toParenthesis_(toParenthesis)
    {
    }

    size_t Read()
    {
        for (;;) {
            SkipBlanks();
            if (pos_ >= s_.size())
                return !toParenthesis_ && open_.empty() && !waiting_ ? s_.size() : npos;
            const char c = s_[pos_];
            if (c == '#' || c == '\n' || c == '\r') // a comment would run on past the text
                return npos;
            std::optional<size_t> end;
            if (!open_.empty() && open_.back().frame == Frame::CasePatterns)
                end = CasePattern();
            else if (IsShellOperatorChar(c))
                end = Operator();
            else
                end = Word();
            if (end)
                return *end;
        }
    }

private:
    enum class Frame { Subshell, CasePatterns, CaseBody };
    struct Open {
        Frame frame;
        bool holdsCommand = false;
    };
    static constexpr std::nullopt_t kGoOn = std::nullopt;

    void NextCommand()
    {
        namePosition_ = true;
        hasCommand_ = closed_ = redirected_ = false;
    }
    void GotCommand()
    {
        hasCommand_ = true;
        waiting_ = false;
        if (!open_.empty())
            open_.back().holdsCommand = true;
    }
    // A subshell or case ends: it is the command, and only operators and redirections follow.
    void CloseCompound()
    {
        open_.pop_back();
        GotCommand();
        closed_ = true;
    }
    void SkipBlanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
    }
    // The end of the word at pos, or npos where none begins or it is not shown whole.
    size_t WordEnd()
    {
        SkipBlanks();
        if (pos_ >= s_.size() || IsShellOperatorChar(s_[pos_]) || s_[pos_] == '#')
            return npos;
        return ReadWord(s_, pos_, WordIn::Command);
    }

    // "esac", or [(] pattern [| pattern]... ")"
    std::optional<size_t> CasePattern()
    {
        const bool parenthesis = s_[pos_] == '(';
        if (parenthesis)
            ++pos_;
        size_t end = WordEnd();
        if (end == npos)
            return npos;
        if (!parenthesis && s_.substr(pos_, end - pos_) == "esac") {
            pos_ = end;
            CloseCompound();
            return kGoOn;
        }
        pos_ = end;
        SkipBlanks();
        while (pos_ + 1 < s_.size() && s_[pos_] == '|' && s_[pos_ + 1] != '|') {
            ++pos_;
            if ((end = WordEnd()) == npos)
                return npos;
            pos_ = end;
            SkipBlanks();
        }
        if (pos_ >= s_.size() || s_[pos_] != ')')
            return npos;
        ++pos_;
        open_.back().frame = Frame::CaseBody;
        NextCommand();
        return kGoOn;
    }

    std::optional<size_t> Operator()
    {
        const char c = s_[pos_];
        const size_t length = OperatorLength(s_, pos_);
        const std::string_view op = s_.substr(pos_, length);
        pos_ += length;
        if (op == "<<" || op == "<<-") // a here-document's text would come on the lines after
            return npos;
        if (c == '<' || c == '>')
            return Redirection();
        if (op == "(") {
            if (hasCommand_ || closed_)
                return npos;
            open_.push_back(Open{Frame::Subshell});
            NextCommand();
            return kGoOn;
        }
        if (op == ")")
            return CloseParenthesis();
        if (op == ";" || op == "&") {
            if (!hasCommand_)
                return npos;
            NextCommand();
            return kGoOn;
        }
        if (op == ";;") {
            if (waiting_ || open_.empty() || open_.back().frame != Frame::CaseBody)
                return npos;
            open_.back().frame = Frame::CasePatterns;
            NextCommand();
            return kGoOn;
        }
        if (op == "|" || op == "&&" || op == "||") {
            if (!hasCommand_)
                return npos;
            NextCommand();
            waiting_ = true;
            return kGoOn;
        }
        return npos;
    }

    std::optional<size_t> Redirection()
    {
        const size_t end = WordEnd();
        if (end == npos)
            return npos;
        pos_ = end;
        redirected_ = redirected_ || namePosition_;
        GotCommand();
        return kGoOn;
    }

    std::optional<size_t> CloseParenthesis()
    {
        if (waiting_)
            return npos;
        if (open_.empty())
            return toParenthesis_ ? pos_ : npos;
        if (open_.back().frame != Frame::Subshell || !open_.back().holdsCommand)
            return npos;
        CloseCompound();
        return kGoOn;
    }

    std::optional<size_t> Word()
    {
        const size_t end = WordEnd();
        if (end == npos || closed_)
            return npos;
        const std::string_view text = s_.substr(pos_, end - pos_);
        pos_ = end;
        if (namePosition_ && IsReservedWord(text))
            return ReservedWord(text);
        namePosition_ = namePosition_ && IsAssignmentWord(text);
        GotCommand();
        return kGoOn;
    }

    std::optional<size_t> ReservedWord(std::string_view text)
    {
        if (redirected_)
            return npos;
        if (text == "!" && !waiting_) {
            waiting_ = true;
            return kGoOn;
        }
        if (text == "esac" && !waiting_ && !open_.empty() && open_.back().frame == Frame::CaseBody) {
            CloseCompound();
            return kGoOn;
        }
        if (text != "case")
            return npos;
        // case WORD in
        const size_t subject = WordEnd();
        if (subject == npos)
            return npos;
        pos_ = subject;
        const size_t in = WordEnd();
        if (in == npos || s_.substr(pos_, in - pos_) != "in")
            return npos;
        pos_ = in;
        GotCommand();
        open_.push_back(Open{Frame::CasePatterns});
        return kGoOn;
    }

    std::string_view s_;
    size_t pos_;
    const bool toParenthesis_;
    std::vector<Open> open_;
    // The command being read: its name is still to come, it has something, it is a subshell or
    // case just closed (only operators and redirections follow), a redirection came first; an
    // operator or "!" waits for a command.
    bool namePosition_ = true;
    bool hasCommand_ = false;
    bool closed_ = false;
    bool redirected_ = false;
    bool waiting_ = false;
};

size_t ReadCommands(std::string_view s, size_t pos, bool toParenthesis)
{
    return CommandListReader(s, pos, toParenthesis).Read();
}

} // namespace

bool IsWholeShellWord(std::string_view word)
{
    return ReadWord(word, 0, WordIn::Command) == word.size();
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
