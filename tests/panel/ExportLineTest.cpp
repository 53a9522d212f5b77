#include "panel/ExportLine.h"

#include <gtest/gtest.h>

TEST(ParseExportLine, FindsTheNameAndValueOfVariableLines)
{
    struct Case {
        const char* line;
        bool isVariable;
        const char* name;
        const char* value;
    } cases[] = {
        {"export IP=192.168.0.10 # board", true, "IP", "192.168.0.10"},
        {"   export   NAME  =  value   ", true, "NAME", "value"},
        {"export NAME", true, "NAME", ""},
        {"export", false, "", ""},
        {"export ===", false, "", ""},
        {"export = =", false, "", ""},
        {"export A=b=c", true, "A", "b"},
        {"export A==b", true, "A", "b"},
        {"export = A = b", true, "A", "b"},
        {"#export DEBUG=1", true, "DEBUG", "1"},
        {"myexportX=5", true, "X", "5"},
        {"Export A=1", false, "", ""},
        {"echo hello", false, "", ""},
        {"", false, "", ""},
        // One pair of quotes around the value is the shell's.
        {"export BAUD=\"115200\"", true, "BAUD", "115200"},
        {"export OK='YES'  # quoted", true, "OK", "YES"},
        {"export E=\"\"", true, "E", ""},
        // Inside quotes "#" and "=" belong to the value.
        {"export BANNER='Board #1'", true, "BANNER", "Board #1"},
        {"export ARGS=\"console=ttyS0 root=/dev/sda1\" # kernel", true, "ARGS", "console=ttyS0 root=/dev/sda1"},
        {"export MIXED=a'#'b#c", true, "MIXED", "a'#'b"},
        // Escapes inside double quotes as the shell reads them.
        {R"(export Q="say \"hi\" \$HOME \\ \n")", true, "Q", R"(say "hi" $HOME \ \n)"},
        {R"(export S='a\b')", true, "S", R"(a\b)"},
        // Not one pair around the whole value: quotes stay in it.
        {"export P=\"/opt/bin\":$PATH", true, "P", "\"/opt/bin\":$PATH"},
        {"export U=\"unclosed # x", true, "U", "\"unclosed # x"},
    };
    for (const Case& c : cases) {
        std::string name = "x", value = "x";
        EXPECT_EQ(ParseExportLine(c.line, name, value), c.isVariable) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

TEST(ParseExportLine, TellsPlainLinesFromOthers)
{
    struct Case {
        const char* line;
        bool plain;
    } cases[] = {
        {"export A=1", true}, {"  \texport A=1", true}, {"#export A=1", false},
        {"# export A=1", false}, {"exportA=1", false}, {"myexport A=1", false},
    };
    for (const Case& c : cases) {
        ExportLine parsed;
        ASSERT_TRUE(ParseExportLine(c.line, parsed)) << c.line;
        EXPECT_EQ(parsed.plain, c.plain) << c.line;
    }
}

TEST(QuoteExportValue, QuotesWhatTheShellWouldReadOtherwise)
{
    struct Case {
        const char* value;
        ExportQuote quote;
        const char* written;
    } cases[] = {
        {"192.168.0.10", ExportQuote::None, "192.168.0.10"},
        {"/usr/bin:/bin", ExportQuote::None, "/usr/bin:/bin"},
        {"", ExportQuote::None, ""},
        {"115200", ExportQuote::Double, "\"115200\""},
        {"YES", ExportQuote::Single, "'YES'"},
        {"two words", ExportQuote::None, "\"two words\""},
        {"a;reboot", ExportQuote::None, "\"a;reboot\""},
        {"$(reboot)", ExportQuote::None, "\"\\$(reboot)\""},
        {"`id`", ExportQuote::Single, "'`id`'"},
        {"it's", ExportQuote::Single, "\"it's\""},
        {R"(a"b\c)", ExportQuote::None, R"("a\"b\\c")"},
        {"x=y", ExportQuote::None, "\"x=y\""},
        {"*", ExportQuote::None, "\"*\""},
        {"~/x", ExportQuote::None, "\"~/x\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteExportValue(c.value, c.quote), c.written) << c.value;
}

TEST(FormatExportLine, WritesPlainLinesAfreshAndOnlyTheValueOfOthers)
{
    struct Case {
        const char* line;
        const char* value;
        const char* written;
    } cases[] = {
        {"  export IP=1.2.3.4   # old address", "10.0.0.1", "export IP=10.0.0.1"},
        {"export NAME", "v", "export NAME=v"},
        {"export BAUD=\"9600\" # quoted", "115200", "export BAUD=\"115200\""},
        {"export T='old'", "new text", "export T='new text'"},
        {"export ip=1.1.1.1", "2.2.2.2", "export ip=2.2.2.2"},
        // A commented-out line stays commented out.
        {"#export GATEWAY=10.0.0.1 # spare", "10.0.0.254", "#export GATEWAY=10.0.0.254 # spare"},
        {"# export X", "1", "# export X=1"},
        {"#export E= # empty", "v", "#export E=v # empty"},
        // "export" inside a longer word: the line keeps meaning what it meant.
        {"myexportX=5", "6", "myexportX=6"},
        {"#export A=1=2", "x y", "#export A=\"x y\"=2"},
    };
    for (const Case& c : cases) {
        ExportLine parsed;
        ASSERT_TRUE(ParseExportLine(c.line, parsed)) << c.line;
        EXPECT_EQ(FormatExportLine(c.line, parsed, c.value), c.written) << c.line;
    }
}

// Whatever the value and the line, the rewritten line reads back as that value and name.
TEST(FormatExportLine, ReadsBackAsTheValueWritten)
{
    const char* lines[] = {
        "export A=1",       "export A=\"1\"",   "export A='1'",      "  export A=1 # c", "export A",
        "#export A=1",      "#export A",        "#export A='x' # c", "xexportA=1=2",     "export A B=1",
        "export A=#c",      "#export A=#c",     "export A= =b",
        "export = A=1",     "export = \"a\\\"b\" x  export F = 1",
    };
    const char* values[] = {
        "", "plain", "two words", "a;b&c|d", "$(reboot)", "`id`", "\"", "'", "\\", "x\\", "#", "=", "a=b#c",
        "<in >out", "(sub)", "tab\there", "\xc3\xa9t\xc3\xa9", "'mixed\" both'", "*", "~",
    };
    for (const char* line : lines) {
        ExportLine before;
        ASSERT_TRUE(ParseExportLine(line, before)) << line;
        for (const char* value : values) {
            std::string written = FormatExportLine(line, before, value);
            ExportLine after;
            ASSERT_TRUE(ParseExportLine(written, after)) << written;
            EXPECT_EQ(after.name, before.name) << written;
            EXPECT_EQ(after.value, value) << written;
            EXPECT_EQ(after.plain, before.plain) << written;
        }
    }
}

TEST(HasLineBreak, FindsLineFeedsAndCarriageReturns)
{
    EXPECT_TRUE(HasLineBreak("a\nb"));
    EXPECT_TRUE(HasLineBreak("a\r"));
    EXPECT_FALSE(HasLineBreak("a b"));
}
