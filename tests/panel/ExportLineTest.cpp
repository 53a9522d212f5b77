#include "panel/ExportLine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string_view>
#include <vector>

using namespace brevik;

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
        // A "=" inside the value is the value's, as the shell reads it.
        {"export A=b=c", true, "A", "b=c"},
        {"export A==b", true, "A", "=b"},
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
        {"export MIXED=a'#'b#c", true, "MIXED", "a#b#c"},
        // Blanks and the shell's operators end the value.
        {"export A=1 Z=9", true, "A", "1"},
        {"export A=1; export Z=9", true, "A", "1"},
        {"export A=1&&export Z=9", true, "A", "1"},
        {"if true; then export A=1; fi", true, "A", "1"},
        // Escapes inside double quotes as the shell reads them.
        {R"(export Q="say \"hi\" \$HOME \\ \n")", true, "Q", R"(say "hi" $HOME \ \n)"},
        {R"(export S='a\b')", true, "S", R"(a\b)"},
        // A whole assignment in quotes, as generated SDK scripts write it: the shell takes
        // the word without its quotes.
        {"export \"CC=arm-himix200-linux-gcc\"", true, "CC", "arm-himix200-linux-gcc"},
        {"export \"LDFLAGS=-L/opt/sdk/lib -Wl,-rpath,/home/test/\"", true, "LDFLAGS",
         "-L/opt/sdk/lib -Wl,-rpath,/home/test/"},
        {"export 'CFLAGS=-O2 -g' # c", true, "CFLAGS", "-O2 -g"},
        {"export \"E=\"", true, "E", ""},
        {"export \"Q=say \\\"hi\\\"\"", true, "Q", "say \"hi\""},
        {"export \"A=1\"\"2 3\"", true, "A", "12 3"},
        // Quotes and escapes in a value of which nothing expands: the value the shell reads.
        {"export LDFLAGS=-L\"/opt/my dir\"/lib", true, "LDFLAGS", "-L/opt/my dir/lib"},
        {"export N=my\\ board", true, "N", "my board"},
        {"export M='a'\"b\"c", true, "M", "abc"},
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

TEST(ParseExportLine, TellsLiveSettingsFromLinesTheShellDoesNotRunAsAssignments)
{
    enum Kind { Live, Inactive, InactiveReadOnly };
    struct Case {
        const char* line;
        Kind kind;
    } cases[] = {
        {"export A=1", Live},
        {"  \texport A=1 # note", Live},
        {"if true; then export A=1; fi", Live},
        {"  dev) export A=1 ;;", Live},
        {"[ -f x ] && export A=1", Live},
        {"{ export A=1; }", Live},
        {"X=2 export A=1", Live},
        {"#export A=1", Inactive},
        {"# export A=1", Inactive},
        {"echo x # export A=1", Inactive},
        {"exportA=1", InactiveReadOnly},
        {"myexport A=1", InactiveReadOnly},
        {"echo export A=1", Inactive},
        {"echo 'export A=1'", InactiveReadOnly}, // its value would take the closing quote
        {"export A = 1", InactiveReadOnly},
        {"export = A=1", InactiveReadOnly},
    };
    for (const Case& c : cases) {
        ExportLine parsed;
        ASSERT_TRUE(ParseExportLine(c.line, parsed)) << c.line;
        EXPECT_EQ(parsed.inactiveReason.empty(), c.kind == Live) << c.line << ": " << parsed.inactiveReason;
        EXPECT_EQ(parsed.readOnlyReason.empty(), c.kind != InactiveReadOnly) << c.line << ": " << parsed.readOnlyReason;
    }
}

// Each word behind each "export" the shell runs is a variable of its own, with its own value.
TEST(ParseLineVariables, GivesEveryVariableALineSetsOrExports)
{
    struct Variable {
        std::string name, value;
        bool live;
    };
    struct Case {
        const char* line;
        std::vector<Variable> variables;
    } cases[] = {
        {"export ARCH=arm CROSS_COMPILE=arm-linux-gnueabihf-",
         {{"ARCH", "arm", true}, {"CROSS_COMPILE", "arm-linux-gnueabihf-", true}}},
        {"export PATH SYSROOT PKG_CONFIG_PATH", {{"PATH", "", true}, {"SYSROOT", "", true}, {"PKG_CONFIG_PATH", "", true}}},
        {"export NM=nm; export AR=ar", {{"NM", "nm", true}, {"AR", "ar", true}}},
        {"export \"CC=arm gcc\" 'LD=arm ld' X=\"1 2\" # three", {{"CC", "arm gcc", true}, {"LD", "arm ld", true}, {"X", "1 2", true}}},
        {"[ -d /opt ] && export A=1 B=2 || export C=3", {{"A", "1", true}, {"B", "2", true}, {"C", "3", true}}},
        {"export A=1 2>/dev/null", {{"A", "1", true}}},
        {"export \"IP\" 'MASK'=255.0.0.0 \"N\"x", {{"IP", "", true}, {"MASK", "255.0.0.0", true}, {"\"N\"x", "", false}}},
        // A word that is no name the shell can set is read, but not read on and never written.
        {"export \"Other settings\" A=1", {{"\"Other", "", false}}},
        {"export -p A=1", {{"-p", "", false}}},
        {"echo export; export B=2", {{"B", "2", true}}},
        {"export A=$(echo x y) B=2", {{"A", "$(echo x y)", true}, {"B", "2", true}}},
        // Words behind a name the shell cannot assign are not read on.
        {"export A = 1 B=2", {{"A", "1", false}}},
        // A line on which the shell runs no export keeps the one variable behind its first.
        {"#export A=1 B=2", {{"A", "1", false}}},
        {"echo export A=1; export B=2", {{"A", "1", false}, {"B", "2", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ShellLineReader first;
        std::vector<Variable> found;
        for (const ExportLine& v : ParseLineVariables(c.line, first.Read(c.line)))
            found.push_back({v.name, v.value, v.inactiveReason.empty() && v.readOnlyReason.empty()});
        EXPECT_EQ(found.size(), c.variables.size());
        for (size_t i = 0; i < std::min(found.size(), c.variables.size()); ++i) {
            EXPECT_EQ(found[i].name, c.variables[i].name) << i;
            EXPECT_EQ(found[i].value, c.variables[i].value) << i;
            EXPECT_EQ(found[i].live, c.variables[i].live) << i;
        }
    }
}

// An "export NAME" of a value set before holds the place of that value, which a new value
// replaces; one of nothing set before holds its own place.
TEST(ParseScriptLines, AnExportOfAValueSetBeforeHoldsThePlaceOfThatValue)
{
    struct Case {
        const char* what;
        std::vector<std::string_view> lines;
        size_t line, entry; // the "export NAME" looked at
        const char* value;
        size_t valueLine;
        const char* written; // that line with "new" written into the value's place
    } cases[] = {
        {"the line before", {"PATH=/tc/bin:$PATH", "export PATH"}, 1, 0, "/tc/bin:$PATH", 0, "PATH=new"},
        {"the same line", {"CFLAGS=-O2; export CFLAGS"}, 0, 0, "-O2", 0, "CFLAGS=new; export CFLAGS"},
        {"the latest of two", {"A=1", "A='x y' # c", "export A"}, 2, 0, "x y", 1, "A='new' # c"},
        {"an export of a value", {"export A=1", "export A"}, 1, 0, "1", 0, "export A=new"},
        {"several exported", {"S=/opt/s", "P=$S/lib", "export PATH S P"}, 2, 2, "$S/lib", 1, "P=new"},
        {"one of several set", {"A=1 B='2'", "export B"}, 1, 0, "2", 0, "A=1 B='new'"},
        {"nothing set before", {"export A", "A=1"}, 0, 0, "", 0, "export A=new"},
        {"set only for a command", {"A=1 true", "export A"}, 1, 0, "", 1, "export A=new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto parsed = ParseScriptLines(c.lines);
        ASSERT_LT(c.entry, parsed[c.line].size());
        const ExportLine& v = parsed[c.line][c.entry];
        EXPECT_EQ(v.value, c.value);
        EXPECT_EQ(v.valueLine, c.valueLine);
        EXPECT_EQ(FormatExportLine(c.lines[v.valueLine], v, "new"), std::optional<std::string>(c.written));
    }
}

// Lines read in the place the shell reads them: what the lines before leave open decides.
TEST(ParseScriptLines, ReadsEachLineWhereTheShellStands)
{
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        size_t line;        // the variable line looked at
        const char* value;  // its value
        bool live, readOnly;
    } cases[] = {
        {"value continued by a backslash", {"export H=abc\\", "pwn"}, 0, "abc\\", true, true},
        {"quote open at the line's end", {"export B=\"x", "y\""}, 0, "\"x", true, true},
        {"inside a quote begun before", {"MSG=\"one", "export A=1", "\""}, 1, "1", false, true},
        {"inside a here-document", {"cat > f <<EOF", "export A=1", "EOF", "export B=2"}, 1, "1", false, true},
        {"behind a here-document", {"cat > f <<-'EOF'", "\texport A=1", "\tEOF", "export B=2"}, 3, "2", true, false},
        {"argument on a continued line", {"echo one \\", "export A=1"}, 1, "1", false, false},
        {"word continued from the line before", {"echo abc\\", "export A=1"}, 1, "1", false, true},
        {"behind a closed quote", {"MSG=\"one", "two\"", "export A=1"}, 2, "1", true, false},
        {"after a pipe at the line's end", {"true |", "export A=1"}, 1, "1", true, false},
        {"substitution open", {"export A=$(echo x", ")"}, 0, "$(echo x", true, true},
        {"substitution closed", {"export A=$(echo \"a b\" | tr a c) B=2"}, 0, "$(echo \"a b\" | tr a c)", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = ParseScriptLines(c.lines);
        ASSERT_EQ(parsed.size(), c.lines.size());
        ASSERT_FALSE(parsed[c.line].empty());
        const ExportLine& first = parsed[c.line].front();
        EXPECT_EQ(first.value, c.value);
        EXPECT_EQ(first.inactiveReason.empty(), c.live) << first.inactiveReason;
        EXPECT_EQ(first.readOnlyReason.empty(), !c.readOnly) << first.readOnlyReason;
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

TEST(FormatExportLine, ReplacesOnlyTheValuesOwnCharacters)
{
    struct Case {
        const char* line;
        const char* value;
        const char* written;
    } cases[] = {
        {"  export IP=1.2.3.4   # old address", "10.0.0.1", "  export IP=10.0.0.1   # old address"},
        {"export NAME", "v", "export NAME=v"},
        {"export NAME # none yet", "v", "export NAME=v # none yet"},
        {"export BAUD=\"9600\" # quoted", "115200", "export BAUD=\"115200\" # quoted"},
        {"if true; then export A=1; fi", "2", "if true; then export A=2; fi"},
        {"  dev) export A=1;;", "a b", "  dev) export A=\"a b\";;"},
        {"export A=1 Z=9", "x;y", "export A=\"x;y\" Z=9"},
        {"export A=1&&export Z=9", "", "export A=&&export Z=9"},
        {"export A=1|tee x", "2", "export A=2|tee x"},
        {"export A='a b'>/dev/null", "c", "export A='c'>/dev/null"},
        {"export A=x\\ y # c", "z", "export A=z # c"},
        {"export T='old'", "new text", "export T='new text'"},
        {"export ip=1.1.1.1", "2.2.2.2", "export ip=2.2.2.2"},
        // A commented-out line stays commented out.
        {"#export GATEWAY=10.0.0.1 # spare", "10.0.0.254", "#export GATEWAY=10.0.0.254 # spare"},
        {"# export X", "1", "# export X=1"},
        {"#export E= # empty", "v", "#export E=v # empty"},
        // "export" inside a longer word: the line keeps meaning what it meant.
        {"myexportX=5", "6", "myexportX=6"},
        {"#export A=1=2", "x y", "#export A=\"x y\""},
        // A whole assignment in quotes keeps them; the value is written inside.
        {"export \"CC=arm-himix200-linux-gcc\"", "arm gcc", "export \"CC=arm gcc\""},
        {"export \"LDFLAGS=-L/x -Wl,-rpath,/home/test/\" # c", "-L/new dir", "export \"LDFLAGS=-L/new dir\" # c"},
        {"export \"CC=gcc\"", "", "export \"CC=\""},
        {"export \"IP\" # quoted name", "10.0.0.1", "export \"IP\"=10.0.0.1 # quoted name"},
        {"export \"CC=gcc\"", "$x `y` \"z\"", "export \"CC=\\$x \\`y\\` \\\"z\\\"\""},
        {"export 'C=-O2'", "-O3 -g", "export 'C=-O3 -g'"},
        {"export 'C=-O2'", "it's", "export 'C='\"it's\""},
        {"export \"P=/opt/hisi/bin:$PATH\"", "/x/bin:$PATH", "export \"P=/x/bin:$PATH\""},
        // A value written in part in quotes is written whole, as the shell is to read it.
        {"export LDFLAGS=-L\"/opt/my dir\"/lib", "-L/opt/my dir/lib64", "export LDFLAGS=\"-L/opt/my dir/lib64\""},
        {"export N=my\\ board # c", "my board 2", "export N=\"my board 2\" # c"},
        // A value the shell expands is written as shell text, in the quoting it had.
        {"export PATH=\"/opt/app/bin:$PATH\" # c", "/opt/app/bin:$PATH:/x", "export PATH=\"/opt/app/bin:$PATH:/x\" # c"},
        {"export H=$HOME/bin; true", "$HOME/my bin", "export H=$HOME/my\\ bin; true"},
        {"export D=\"$(date)\"", "", "export D=\"\""},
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
        "export = A=1",     "export = \"a\\\"b\" x  export F = 1", "export D\vexport F=1",
        "export \"A=1\"",   "export 'A=1' # c", "export \"A=\" Z=2", "export A=-L\"/a b\"/c", "export A=a\\ b",
        "export \"A\"",
    };
    const char* values[] = {
        "", "plain", "two words", "a;b&c|d", "$(reboot)", "`id`", "\"", "'", "\\", "x\\", "#", "=", "a=b#c",
        "<in >out", "(sub)", "tab\there", "\xc3\xa9t\xc3\xa9", "'mixed\" both'", "*", "~",
    };
    for (const char* line : lines) {
        ExportLine before;
        ASSERT_TRUE(ParseExportLine(line, before)) << line;
        if (!before.readOnlyReason.empty())
            continue; // never rewritten
        for (const char* value : values) {
            const std::optional<std::string> written = FormatExportLine(line, before, value);
            ASSERT_TRUE(written) << line << " <- " << value;
            ExportLine after;
            ASSERT_TRUE(ParseExportLine(*written, after)) << *written;
            EXPECT_EQ(after.name, before.name) << *written;
            EXPECT_EQ(after.value, value) << *written;
            EXPECT_FALSE(after.shellText) << *written;
            EXPECT_EQ(after.inactiveReason, before.inactiveReason) << *written;
        }
    }
}

// A value in which the shell expands something is shown as the script has it, escapes and
// all, so that what is edited there is the script's own text; any other value is shown as the
// shell reads it.
TEST(ParseExportLine, ShowsTheScriptsOwnTextOfAValueTheShellExpands)
{
    struct Case {
        const char* line;
        const char* value;
        bool shellText;
    } cases[] = {
        {"export PATH=\"/opt/app/bin:$PATH\"", "/opt/app/bin:$PATH", true},
        {R"(export A="\$HOME is $HOME")", R"(\$HOME is $HOME)", true},
        {R"(export A="say \"hi\" to $USER")", R"(say \"hi\" to $USER)", true},
        {"export A=\"${HOME:-/root}/d\"", "${HOME:-/root}/d", true},
        {"export A=\"$(id -u)\"", "$(id -u)", true},
        {"export A=\"`id -u`\"", "`id -u`", true},
        {"export A=\"$1$?\"", "$1$?", true},
        {"export A=$HOME/bin", "$HOME/bin", true},
        {"export A=\"$HOME\"/bin", "\"$HOME\"/bin", true},
        // The pair around it all, past the quotes of what expands inside it.
        {"export A=\"${NOPE:-\"/a b\"}/x\"", "${NOPE:-\"/a b\"}/x", true},
        {"export A=\"$(echo \"c d\") `echo \\\"e\\\"`\"", "$(echo \"c d\") `echo \\\"e\\\"`", true},
        {"export A=\"$HOME\"/\"b\"", "\"$HOME\"/\"b\"", true},
        {"export A=~/bin", "~/bin", true},
        {"export \"A=/opt/hisi/bin:$PATH\"", "/opt/hisi/bin:$PATH", true},
        {"export \"A=$HOME\"/b", "\"$HOME\"/b", true},
        {"export A=/x:~/bin", "/x:~/bin", true},
        // Nothing expands: escaped, in single quotes, a lone "$", a ~ inside a word or quotes.
        {R"(export A="\$HOME \`id\`")", "$HOME `id`", false},
        {"export A='$HOME `id`'", "$HOME `id`", false},
        {"export A=\"cost: 5$\"", "cost: 5$", false},
        {"export A=a~b", "a~b", false},
        {"export A=\"~/bin\"", "~/bin", false},
        {"export A=\\$HOME", "$HOME", false},
        {"export \"A=~/bin\"", "~/bin", false},
        {"export 'A=$HOME'", "$HOME", false},
    };
    for (const Case& c : cases) {
        ExportLine parsed;
        ASSERT_TRUE(ParseExportLine(c.line, parsed)) << c.line;
        EXPECT_EQ(parsed.value, c.value) << c.line;
        EXPECT_EQ(parsed.shellText, c.shellText) << c.line;
    }
}

TEST(QuoteShellText, EscapesOnlyWhatWouldEndItsWord)
{
    struct Case {
        const char* text;
        ExportQuote quote;
        const char* written; // nullptr: the text cannot be written on one line
    } cases[] = {
        {"/opt/app/bin:$PATH:/x", ExportQuote::Double, "\"/opt/app/bin:$PATH:/x\""},
        {"", ExportQuote::Double, "\"\""},
        {"$HOME \"q\"", ExportQuote::Double, R"("$HOME \"q\"")"},
        {R"($HOME \"q\")", ExportQuote::Double, R"("$HOME \"q\"")"},
        {"it's $HOME; a|b #c", ExportQuote::Double, "\"it's $HOME; a|b #c\""},
        {"$(echo \"a b\")", ExportQuote::Double, "\"$(echo \"a b\")\""},
        {"`id` x", ExportQuote::Double, "\"`id` x\""},
        {"$HOME\\", ExportQuote::Double, R"("$HOME\\")"},
        {"$HOME/my dir;x", ExportQuote::None, R"($HOME/my\ dir\;x)"},
        {"$(echo a b)", ExportQuote::None, "$(echo a b)"},
        {"\"$HOME\"/b c", ExportQuote::None, R"("$HOME"/b\ c)"},
        {"~/a#b<c", ExportQuote::None, R"(~/a#b\<c)"},
        {"$HOME\\", ExportQuote::None, R"($HOME\\)"},
        {"$(echo", ExportQuote::Double, nullptr},
        {"`id", ExportQuote::Double, nullptr},
        {"${HOME", ExportQuote::None, nullptr},
        {"it's $HOME", ExportQuote::None, nullptr},
        {"\"$HOME", ExportQuote::None, nullptr},
        // Open only as the shell reads it: a comment or a case pattern's ")" in a $( ), what
        // backquotes hold, a ${...} the shell cannot expand.
        {"/opt/app/bin:$PATH:$(cat /etc/hostname # host)", ExportQuote::Double, nullptr},
        {"$(case x in x) echo y;; esac)", ExportQuote::None, nullptr},
        {"$(case x in x) echo y;; esac)", ExportQuote::Double, "\"$(case x in x) echo y;; esac)\""},
        {"`echo \"a`", ExportQuote::Double, nullptr},
        {"`(echo a`", ExportQuote::None, nullptr},
        {"`echo 'a`", ExportQuote::None, nullptr},
        {R"(`echo \"`)", ExportQuote::Double, nullptr},
        {R"(`echo \"a\"`)", ExportQuote::Double, R"("`echo \"a\"`")"},
        {"$HOME${}", ExportQuote::Double, nullptr},
        {"${HOME:x}", ExportQuote::None, nullptr},
        {"${HOME}:${HOME:-x}:${#HOME}:$((1+2)):~", ExportQuote::None, "${HOME}:${HOME:-x}:${#HOME}:$((1+2)):~"},
        // Quotes in the word of a ${...}, inside double quotes and without.
        {"${NOPE:-\"/a b\"}/x", ExportQuote::Double, "\"${NOPE:-\"/a b\"}/x\""},
        {"${NOPE:-\"/a b\"}/x", ExportQuote::None, "${NOPE:-\"/a b\"}/x"},
        {"${HOME#'/'}${HOME%\"h\"}", ExportQuote::Double, "\"${HOME#'/'}${HOME%\"h\"}\""},
        {"${NOPE:-'a b'}", ExportQuote::Double, "\"${NOPE:-'a b'}\""},
        {"${NOPE:-'a}b'}", ExportQuote::Double, nullptr},
        {"${NOPE:-'a}b'}", ExportQuote::None, "${NOPE:-'a}b'}"},
        {"${NOPE:-\"a\\zb\"}", ExportQuote::Double, nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> written = QuoteShellText(c.text, c.quote);
        if (c.written)
            EXPECT_EQ(written, std::optional<std::string>(c.written)) << c.text;
        else
            EXPECT_FALSE(written) << c.text << " -> " << *written;
    }
}

TEST(HasLineBreak, FindsLineFeedsAndCarriageReturns)
{
    EXPECT_TRUE(HasLineBreak("a\nb"));
    EXPECT_TRUE(HasLineBreak("a\r"));
    EXPECT_FALSE(HasLineBreak("a b"));
}
