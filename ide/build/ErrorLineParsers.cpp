/*
 * Reads one line of compiler output and, when it names a source location, gives back its file and
 * line number. Each Parse*Line rule handles one family's layout and returns whether it matched,
 * writing into file and lineNo as it goes. ErrorLineParser reads the toolkit name once to decide
 * which family rules are on. Parse then resets the outputs, drops lines that no enabled rule could
 * match, and tries the enabled family rules in a fixed order, followed by the ERROR/WARNING and
 * generic rules; the first rule that matches wins. A rule that fails part way may leave file or
 * lineNo written, so a later rule overwrites them, and after a final false they mean nothing.
 */
#include "ide/build/ErrorLineParsers.h"

#include "platform/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace ide {

namespace {

constexpr const char* kIncludedFrom = "In file included from";     // 21 characters
constexpr const char* kFromContinuation = "                 from"; // 17 blanks and "from"
// Both markers above are 21 characters long, so dropping this many characters removes the marker
// when it starts the file part.
constexpr size_t kPrefixLength = 21;
// The sscanf patterns below read at most 511 characters, which leaves room in the buffer for the
// terminating null.
constexpr size_t kFileBuffer = 512;

bool contains(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

std::string trimLeft(const std::string& text)
{
    size_t first = text.find_first_not_of(platform::kWhiteSpace);
    return first == std::string::npos ? std::string() : text.substr(first);
}

// The decimal number at the start of the text (leading white space and a sign allowed), 0
// when there is none.
int leadingInteger(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// A text no longer than count gives "". For example, "In file included from" with nothing after it
// is exactly 21 characters, so it yields an empty file.
std::string dropPrefix(const std::string& text, size_t count) { return text.size() > count ? text.substr(count) : std::string(); }

} // namespace

// Example: "main.c:12: error" gives b = 6 and c = 9, so file is "main.c" and lineNo is 12. "In
// file included from inc.h:3," loses its marker, ends the number at the comma, and gives "inc.h"
// and 3.
bool ParseGnuArmLine(const std::string& line, std::string& file, int& lineNo)
{
    size_t b = line.find(':');
    if (b == std::string::npos)
        return false;
    size_t c = line.find(':', b + 1);
    file = line.substr(0, b);
    if (contains(file, kFromContinuation))
        file = dropPrefix(file, kPrefixLength);
    if (contains(file, kIncludedFrom)) {
        file = dropPrefix(file, kPrefixLength);
        // Only the included-from form ends its number at a comma. Every other form needs a second
        // colon.
        c = line.find(',', b + 1);
    }
    if (c == std::string::npos)
        return false;
    lineNo = leadingInteger(line.substr(b + 1, c - b - 1));
    file = std::string(platform::trimmed(file));
    // strtol gives 0 for text that is not a number, so the lineNo != 0 test also rejects a line
    // with no number.
    return !contains(file, "/cygdrive/") && !file.empty() && lineNo != 0;
}

// Example: "C:\x\main.c:12: error" first gives the one-letter file "C". The next colon is then
// taken as the end of the file, so file becomes "C:\x\main.c" and lineNo becomes 12.
bool ParseMsp430Line(const std::string& line, std::string& file, int& lineNo)
{
    size_t b = line.find(':');
    if (b == std::string::npos)
        return false;
    file = line.substr(0, b);
    // Lines from an include chain, and lines that name the msp430-gcc driver itself, are never
    // locations under this rule.
    if (contains(file, kIncludedFrom) || contains(file, kFromContinuation) || contains(file, "msp430-gcc"))
        return false;
    if (file.size() == 1) {
        b = line.find(':', b + 1);
        if (b == std::string::npos)
            return false;
        file = line.substr(0, b);
    }
    size_t c = line.find(':', b + 1);
    if (c == std::string::npos)
        return false;
    lineNo = leadingInteger(line.substr(b + 1, c - b - 1));
    file = std::string(platform::trimmed(file));
    return !contains(file, "/cygdrive/") && !file.empty() && lineNo != 0;
}

bool ParseAsxxxxLine(const std::string& line, std::string& file, int& lineNo)
{
    // The prefix check ignores case, but the sscanf pattern matches its literal text exactly.
    // %511s stops at the first blank, so a file name ends there.
    if (line.size() < 7 || strncasecmp(line.c_str(), "?ASxxxx", 7) != 0)
        return false;
    char letter = 0;
    char name[kFileBuffer] = {};
    if (std::sscanf(line.c_str(), "?ASxxxx-Error-<%c> in line %d of %511s", &letter, &lineNo, name) != 3)
        return false;
    file = name;
    return true;
}

// Example: "main.c(14) : error 20: undefined" has its first colon at 11. The last ')' before that
// colon is at 9, so "main.c(14)" is scanned, giving "main.c" and 14.
bool ParseSdccParenLine(const std::string& line, std::string& file, int& lineNo)
{
    size_t a = line.find(':');
    if (a == std::string::npos)
        return false;
    size_t p = line.substr(0, a).rfind(')');
    if (p == std::string::npos)
        return false;
    char name[kFileBuffer] = {};
    if (std::sscanf(line.substr(0, p + 1).c_str(), "%511[^(](%d)", name, &lineNo) != 2)
        return false;
    file = name;
    return true;
}

bool ParseSdccColonLine(const std::string& line, std::string& file, int& lineNo)
{
    if (line.find(':') == std::string::npos)
        return false;
    char name[kFileBuffer] = {};
    lineNo = -1;
    // Example: "main.c:14: warning 85" gives "main.c" and 14. A line such as "-:0:..." is refused,
    // and so is a file named "error" in any case.
    if (std::sscanf(line.c_str(), "%511[^:]:%d:", name, &lineNo) != 2)
        return false;
    file = name;
    if (file == "-" && lineNo == 0)
        return false;
    file = std::string(platform::trimmed(file));
    return !platform::equalsNoCase(file, "error");
}

bool ParseErrorWarningLine(const std::string& line, std::string& file, int& lineNo)
{
    size_t s = line.find(' ');
    if (s == std::string::npos)
        return false;
    std::string word = line.substr(0, s);
    if (word != "ERROR" && word != "WARNING")
        return false;
    std::string rest = trimLeft(line.substr(s));
    size_t t = rest.find(' ');
    if (t == std::string::npos)
        return false;
    file = rest.substr(0, t);
    rest = trimLeft(rest.substr(t));
    size_t u = rest.find(':');
    if (u == std::string::npos)
        return false;
    return std::sscanf(rest.substr(0, u).c_str(), "%d", &lineNo) == 1;
}

bool ParseBascomLine(const std::string& line, std::string& file, int& lineNo)
{
    size_t p = line.find(" Line :");
    if (p == std::string::npos)
        return false;
    // tail starts with "Line :", so the find below always finds a colon.
    std::string tail = line.substr(p + 1);
    tail = platform::trimmed(tail.substr(tail.find(':') + 1));
    lineNo = leadingInteger(tail);
    size_t q = tail.rfind(':');
    if (q == std::string::npos)
        return false;
    file = platform::trimmed(tail.substr(q + 1));
    return lineNo > 0;
}

bool ParseGenericLine(const std::string& line, std::string& file, int& lineNo)
{
    size_t r = line.find("):");
    if (r == std::string::npos)
        return false;
    std::string s = line.substr(0, r);
    size_t p = s.rfind('(');
    if (p == std::string::npos)
        return false;
    size_t blank = s.rfind(' ');
    if (blank == std::string::npos)
        file = s.substr(0, p);
    else
        file = blank < p ? s.substr(blank + 1, p - blank - 1) : std::string();
    return std::sscanf(s.substr(p + 1).c_str(), "%d", &lineNo) == 1 && lineNo > 0;
}

bool ParseErrorLocation(const std::string& toolkitName, const std::string& line, std::string& file, int& lineNo)
{
    // Builds a parser for each call. A caller with many lines to parse keeps one ErrorLineParser
    // instead.
    return ErrorLineParser(toolkitName).Parse(line, file, lineNo);
}

ErrorLineParser::ErrorLineParser(const std::string& toolkitName)
{
    std::string name = toolkitName;
    // The name is upper-cased so the family markers match in any case. Each marker is a separate
    // substring test, so one name can turn on several families.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    auto has = [&](const char* family) { return name.find(family) != std::string::npos; };
    gnuArm_ = has("GNUARM");
    msp430_ = has("MSP");
    asxxxx_ = has("ASM");
    sdcc_ = has("SDCC");
    bascom_ = has("BASCOM");
}

bool ErrorLineParser::MayLocate(std::string_view line) const
{
    // Every rule except ASxxxx needs a colon: the gcc, MSP430 and SDCC rules search for ':',
    // ERROR/WARNING needs one after the number, BASCOM needs " Line :", and the generic rule needs
    // "):".
    return asxxxx_ || line.find(':') != std::string_view::npos;
}

bool ErrorLineParser::Parse(const std::string& line, std::string& file, int& lineNo) const
{
    lineNo = -1;
    file.clear();
    if (!MayLocate(line))
        return false;
    if (gnuArm_ && ParseGnuArmLine(line, file, lineNo))
        return true;
    if (msp430_ && ParseMsp430Line(line, file, lineNo))
        return true;
    if (asxxxx_ && ParseAsxxxxLine(line, file, lineNo))
        return true;
    if (sdcc_ && (ParseSdccParenLine(line, file, lineNo) || ParseSdccColonLine(line, file, lineNo)))
        return true;
    // The ERROR/WARNING and generic rules run for every toolkit, after the family rules. The
    // BASCOM rule comes between them, so an ERROR/WARNING line is read by that rule first.
    if (ParseErrorWarningLine(line, file, lineNo))
        return true;
    if (bascom_ && ParseBascomLine(line, file, lineNo))
        return true;
    return ParseGenericLine(line, file, lineNo);
}

} // namespace ide
