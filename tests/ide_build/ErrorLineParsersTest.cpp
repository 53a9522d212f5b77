// The error-line parsers: one table per rule, the dispatch by toolkit name, and the lines
// real toolkits print for broken sources (captured once into fixtures/ by capture.sh).
#include "ide/build/ErrorLineParsers.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

using Rule = bool (*)(const std::string&, std::string&, int&);

// One row of a rule table. file and lineNo are compared only when located is expected to be true,
// so refused rows carry placeholder values.
struct RuleCase {
    const char* line;
    bool located;
    const char* file;
    int lineNo;
};

// Each row is run with fresh outputs, and the rule name and input line are streamed into every
// failure so a failing row can be identified. File and number are compared only when the result
// and the row both say located, so a wrong verdict gives one failure rather than three. What a
// rule leaves in its outputs when it refuses a line is not checked.
void checkRule(const char* ruleName, Rule rule, std::initializer_list<RuleCase> cases)
{
    for (const RuleCase& c : cases) {
        std::string file;
        int lineNo = -1;
        bool located = rule(c.line, file, lineNo);
        EXPECT_EQ(located, c.located) << ruleName << ": '" << c.line << "'";
        if (located && c.located) {
            EXPECT_EQ(file, c.file) << ruleName << ": '" << c.line << "'";
            EXPECT_EQ(lineNo, c.lineNo) << ruleName << ": '" << c.line << "'";
        }
    }
}

// Both file:line and file:line:col give the line number, with any column dropped. The
// include-chain forms "In file included from inc.h:3," and "from top.c:1:" are taken, but "In file
// included from main.c:1:" is not. Drive-letter and /cygdrive paths, a missing file name and a
// missing trailing colon are all refused.
TEST(ErrorLineRulesTest, GnuArm)
{
    checkRule("gcc", ParseGnuArmLine,
              {{"main.c:12: error: x", true, "main.c", 12},
               {"main.c:12:5: error: x", true, "main.c", 12},
               {"In file included from inc.h:3,", true, "inc.h", 3},
               {"                 from top.c:1:", true, "top.c", 1},
               {"In file included from main.c:1:", false, "", 0},
               {"/cygdrive/c/x.c:5: warning", false, "", 0},
               {"C:\\x\\main.c:12: error", false, "", 0},
               {"main.c: In function 'main':", false, "", 0},
               {":12: error", false, "", 0},
               {"no colon at all", false, "", 0},
               {"main.c:12", false, "", 0}});
}

TEST(ErrorLineRulesTest, Msp430)
{
    checkRule("msp430", ParseMsp430Line,
              {{"C:\\x\\main.c:12: error", true, "C:\\x\\main.c", 12},
               {"main.c:7: warning: y", true, "main.c", 7},
               {"msp430-gcc: no input files", false, "", 0},
               {"In file included from inc.h:3:", false, "", 0},
               {"/cygdrive/c/x.c:5: warning", false, "", 0},
               {"C:\\x\\main.c:0: error", false, "", 0},
               {"C:", false, "", 0}});
}

// The "?ASxxxx-Error-" prefix must match exactly, including its case and the leading '?'. The line
// must be digits. The file name ends at the first space, so "src/io.asm extra" gives "src/io.asm".
TEST(ErrorLineRulesTest, Asxxxx)
{
    checkRule("asxxxx", ParseAsxxxxLine,
              {{"?ASxxxx-Error-<q> in line 7 of prog.asm", true, "prog.asm", 7},
               {"?ASxxxx-Error-<a> in line 12 of src/io.asm extra", true, "src/io.asm", 12},
               {"?asxxxx-Error-<q> in line 7 of prog.asm", false, "", 0},
               {"?ASxxxx-Error-<q> in line x of prog.asm", false, "", 0},
               {"ASxxxx-Error-<q> in line 7 of prog.asm", false, "", 0}});
}

// Everything before the '(' is the file name, spaces included, as in "src/a b.c". Both "(14) :"
// and "(3):" are taken. An empty file name or a non-digit number is refused.
TEST(ErrorLineRulesTest, SdccParen)
{
    checkRule("sdcc()", ParseSdccParenLine,
              {{"main.c(14) : error 20: undefined", true, "main.c", 14},
               {"src/a b.c(3): warning", true, "src/a b.c", 3},
               {"main.c:14: warning 85", false, "", 0},
               {"(14) : error", false, "", 0},
               {"main.c(x) : error", false, "", 0}});
}

// Spaces around the file name are trimmed, so " main.c " gives "main.c". A second colon is not
// needed. "-" is accepted as a file name, but only with a nonzero line, so "-:0:" is refused.
// "Error:12:" and "error:" are refused.
TEST(ErrorLineRulesTest, SdccColon)
{
    checkRule("sdcc:", ParseSdccColonLine,
              {{"main.c:14: warning 85", true, "main.c", 14},
               {" main.c :14: syntax error", true, "main.c", 14},
               {"error: x", false, "", 0},
               {"-:0: something", false, "", 0},
               {"-:3: something", true, "-", 3},
               {"Error:12: x", false, "", 0},
               {"main.c:14 no colon after", true, "main.c", 14},
               {"no colon", false, "", 0}});
}

TEST(ErrorLineRulesTest, ErrorWarning)
{
    checkRule("ERROR/WARNING", ParseErrorWarningLine,
              {{"ERROR main.a51 33: syntax", true, "main.a51", 33},
               {"WARNING   main.a51   0: odd", true, "main.a51", 0},
               {"Error main.a51 33: syntax", false, "", 0},
               {"ERROR main.a51 x33: syntax", false, "", 0},
               {"ERROR main.a51", false, "", 0},
               {"ERROR main.a51 33 syntax", false, "", 0}});
}

TEST(ErrorLineRulesTest, Bascom)
{
    checkRule("bascom", ParseBascomLine,
              {{"Error : 61 Line : 3 Name not found , in File : MAIN.BAS", true, "MAIN.BAS", 3},
               {"Error : 61 Line : 0 Name not found , in File : MAIN.BAS", false, "", 0},
               {"Error : 61 Line :", false, "", 0},
               {"Error : 61 line : 3 in File : MAIN.BAS", false, "", 0}});
}

TEST(ErrorLineRulesTest, Generic)
{
    checkRule("generic", ParseGenericLine,
              {{"C:\\proj\\main.c(25): error C2065", true, "C:\\proj\\main.c", 25},
               {"compiling x.c(4): note", true, "x.c", 4},
               {"warning in x.c(0): note", false, "", 0},
               {"foo(bar): baz", false, "", 0},
               {"x.c(4) : spaced", false, "", 0},
               {"no paren at all", false, "", 0}});
}

struct DispatchCase {
    const char* toolkit;
    const char* line;
    bool located;
    const char* file;
    int lineNo;
};

TEST(ErrorLocationDispatchTest, ToolkitNameChoosesTheRulesInOrder)
{
    const DispatchCase cases[] = {
        {"GNUARM", "main.c:12: error: x", true, "main.c", 12},
        {"My gnuarm kit", "main.c:12: error: x", true, "main.c", 12},
        {"SDCC 8051", "main.c:12:5: error: x", true, "main.c", 12},
        {"Keil", "main.c:12: error: x", false, "", 0},
        // the gcc rule gives file C, number 0; no later rule takes the line
        {"GNUARM", "C:\\x\\main.c:12: error", false, "", 0},
        {"MSP430 GCC", "C:\\x\\main.c:12: error", true, "C:\\x\\main.c", 12},
        {"MSP430 GCC", "msp430-gcc: no input files", false, "", 0},
        {"SDAS ASM", "?ASxxxx-Error-<q> in line 7 of prog.asm", true, "prog.asm", 7},
        {"SDCC", "?ASxxxx-Error-<q> in line 7 of prog.asm", false, "", 0},
        {"sdcc", "main.c(14) : error 20: undefined", true, "main.c", 14},
        {"SDCC", "error: x", false, "", 0},
        {"SDCC", "-:0: something", false, "", 0},
        {"Keil", "ERROR main.a51 33: syntax", true, "main.a51", 33},
        {"Keil", "Error main.a51 33: syntax", false, "", 0},
        {"BASCOM 8051", "Error : 61 Line : 3 Name not found , in File : MAIN.BAS", true, "MAIN.BAS", 3},
        {"Keil", "Error : 61 Line : 3 Name not found , in File : MAIN.BAS", false, "", 0},
        {"", "C:\\proj\\main.c(25): error C2065", true, "C:\\proj\\main.c", 25},
        {"", "warning in x.c(0): note", false, "", 0},
        // both SDCC rules would take it; the earlier (parenthesis) rule decides
        {"SDCC", "a.c(3): b.c:9: x", true, "a.c", 3},
        // the gcc rule comes before the SDCC ones
        {"SDCC", "a.c(3):9: x", true, "a.c", 3},
        {"GNUARM SDCC", "a.c(3):9: x", true, "a.c(3)", 9},
    };
    for (const DispatchCase& c : cases) {
        // The outputs start with values no row expects, so a located row can match only if the
        // dispatcher wrote both outputs.
        std::string file = "stale";
        int lineNo = 99;
        bool located = ParseErrorLocation(c.toolkit, c.line, file, lineNo);
        EXPECT_EQ(located, c.located) << c.toolkit << ": '" << c.line << "'";
        if (located && c.located) {
            EXPECT_EQ(file, c.file) << c.toolkit << ": '" << c.line << "'";
            EXPECT_EQ(lineNo, c.lineNo) << c.toolkit << ": '" << c.line << "'";
        }
    }
}

// A found location. The defaulted == and the operator<< below let EXPECT_EQ compare and print
// whole vectors of these.
struct Located {
    std::string file;
    int lineNo;
    bool operator==(const Located&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Located& l) { return os << l.file << ":" << l.lineNo; }

// Reads a captured fixture, splits it at '\n' and passes each line through the dispatcher, keeping
// the hits in file order. An empty or unreadable fixture is reported as a failure, and the result
// is then empty.
std::vector<Located> locateFixture(const std::string& toolkit, const std::string& fixture)
{
    std::string text = testsupport::readFile((testsupport::sourceDir() / "tests/ide_build/fixtures" / fixture).string());
    EXPECT_FALSE(text.empty()) << fixture;
    std::vector<Located> found;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // If the last line has no newline, it still runs to the end of the text and is parsed.
        if (end == std::string::npos)
            end = text.size();
        std::string file;
        int lineNo = 0;
        if (ParseErrorLocation(toolkit, text.substr(pos, end - pos), file, lineNo))
            found.push_back({file, lineNo});
        // When end is the text size this moves pos past it and ends the loop, so a trailing '\n'
        // does not produce an extra empty line.
        pos = end + 1;
    }
    return found;
}

TEST(ErrorLocationFixtureTest, RealToolkitOutput)
{
    EXPECT_EQ(locateFixture("SDCC 8051", "sdcc.txt"),
              (std::vector<Located>{{"broken_inc.h", 3}, {"broken_inc.h", 4}, {"broken_main.c", 8}}));
    EXPECT_EQ(locateFixture("SDCC 8051", "sdcc_undefined.txt"),
              (std::vector<Located>{{"broken_inc.h", 3}, {"broken_inc.h", 4}, {"broken_undef.c", 5},
                                    {"broken_undef.c", 5}}));
    EXPECT_EQ(locateFixture("SDCC 8051", "sdas8051.txt"),
              (std::vector<Located>{{"broken.asm", 5}, {"broken.asm", 6}}));
    EXPECT_EQ(locateFixture("GNUARM", "gnuarm.txt"),
              (std::vector<Located>{{"broken_inc.h", 3}, {"broken_main.c", 8}}));
    EXPECT_EQ(locateFixture("GNUARM", "gnuarm_nested.txt"),
              (std::vector<Located>{{"nest.h", 1},
                                    {"broken_undef.c", 1},
                                    {"broken_inc.h", 3},
                                    {"broken_undef.c", 5},
                                    {"broken_undef.c", 5},
                                    {"broken_undef.c", 5}}));
}

} // namespace
