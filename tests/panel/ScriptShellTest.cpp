// The script as the board's shell sees it: sourced by the real dash before and after a write.
#include "panel/CVarsMap.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/wait.h>

using namespace brevik;

using testsupport::TempDir;

namespace {

constexpr const char* kDash = "/usr/bin/dash";

std::string Run(const std::string& command, int* status)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    *status = ::pclose(pipe);
    return out;
}

// The variables a clean dash, started with only the given environment (NAME=value words),
// exports after sourcing the script from folder cwd. The script's PATH finds `env`, as it
// finds the board's programs.
std::map<std::string, std::string> ExportsOf(const std::string& script, const std::string& cwd,
                                             const std::string& environment = "")
{
    int status = 0;
    std::string out = Run("cd '" + cwd + "' && env -i " + environment + " " + kDash +
                              " -c '. \"$1\" >/dev/null 2>&1; env -0' dash '" + script + "'",
                          &status);
    EXPECT_EQ(status, 0) << script;
    std::map<std::string, std::string> exports;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\0', start);
        std::string entry = out.substr(start, end - start);
        size_t eq = entry.find('=');
        exports[entry.substr(0, eq)] = eq == std::string::npos ? "" : entry.substr(eq + 1);
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return exports;
}

// The environment the board's start-up hands the script, and the PATH in it.
constexpr const char* kBoardEnvironment = "PATH=/usr/bin:/bin HOME=/home/board";

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

CVariable* Nth(std::vector<CVariable>& variables, const std::string& name, int nth)
{
    for (CVariable& v : variables)
        if (v.name == name && nth-- == 0)
            return &v;
    return nullptr;
}

bool SyntaxOk(const std::string& script)
{
    int status = 0;
    Run(std::string(kDash) + " -n '" + script + "' 2>&1", &status);
    return status == 0;
}

} // namespace

class ScriptShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kDash))
            GTEST_SKIP() << "dash is not installed (scripts/setup.sh installs it)";
        ASSERT_EQ(map.LoadMap((testsupport::sourceDir() / "kit/panel/varsmap.xml").string()), MAP_DONE);
        original = testsupport::readFile((testsupport::sourceDir() / "kit/panel/board-env.sh").string());
        std::filesystem::create_directory(dir.file("cwd"));
    }

    // After a save: every row shows what a fresh read of the script shows, and saving again
    // writes nothing.
    void ExpectRowsShowTheFile(const std::string& script, std::vector<CVariable>& variables)
    {
        const std::string written = testsupport::readFile(script);
        std::vector<CVariable> reread;
        ASSERT_EQ(map.ReadScript(script, reread), MAP_DONE);
        ASSERT_EQ(reread.size(), variables.size());
        for (size_t i = 0; i < reread.size(); ++i)
            EXPECT_EQ(variables[i].GetValueString(), reread[i].GetValueString()) << variables[i].name;
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        EXPECT_EQ(testsupport::readFile(script), written) << "a second save writes nothing";
    }

    TempDir dir;
    CVarsMap map;
    std::string original;
};

TEST_F(ScriptShellTest, AfterAWriteTheShellExportsTheSameVariablesButTheOneChanged)
{
    struct Case {
        const char* name;
        std::string value;
        const char* exported; // as the shell then holds it
    } cases[] = {
        {"IPADDR", "10.1.2.3", "10.1.2.3"},
        {"CONSOLE_BAUD", "9600", "9600"},
        {"GETTY", "NO", "NO"},
        {"DISPLAY_OUTPUT", "hdmi", "hdmi"},
        {"TZ", "Europe/Berlin", "Europe/Berlin"},
        {"LOGIN_BANNER", "it's \"quoted\" # not a comment", "it's \"quoted\" # not a comment"},
        {"HOSTNAME", "a b  c", "a b  c"},
        {"BOOTARGS", "console=ttyS1,9600 quiet", "console=ttyS1,9600 quiet"},
        {"KERNEL_IMAGE", "/opt/app/bin:$HOME", "/opt/app/bin:$HOME"},
        // Whatever is typed into a row of plain text, the board's shell runs none of it.
        {"TZ", "UTC; touch PWNED", "UTC; touch PWNED"},
        {"HOSTNAME", "$(touch PWNED)`touch PWNED`", "$(touch PWNED)`touch PWNED`"},
        {"LOGIN_BANNER", "'; touch PWNED; '", "'; touch PWNED; '"},
        {"APP_AUTOSTART", "a\\\" && touch PWNED && \\\"", "a\\\" && touch PWNED && \\\""},
        {"KERNEL_IMAGE", "x > PWNED", "x > PWNED"},
        {"SPLASH_IMAGE", "*", "*"},
        {"ROOT_DEV", "~root", "~root"},
        {"LD_LIBRARY_PATH", "/opt/lib", "/opt/lib"},
    };
    for (const Case& c : cases) {
        std::string script = dir.write("board-env.sh", original);
        std::string cwd = dir.file("cwd");
        std::map<std::string, std::string> before = ExportsOf(script, cwd);
        ASSERT_TRUE(SyntaxOk(script));

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        bool found = false;
        for (CVariable& v : variables) {
            if (v.name == c.name && !found && v.scriptText.rfind("export", 0) == 0) {
                v.SetValueFromVariant(c.value);
                found = true;
            }
        }
        ASSERT_TRUE(found) << c.name;
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

        EXPECT_TRUE(SyntaxOk(script)) << testsupport::readFile(script);
        std::map<std::string, std::string> after = ExportsOf(script, cwd);
        std::map<std::string, std::string> expected = before;
        expected[c.name] = c.exported;
        EXPECT_EQ(after, expected) << c.name << " = " << c.value;
        EXPECT_FALSE(std::filesystem::exists(dir.file("cwd/PWNED"))) << c.value;
    }
}

TEST_F(ScriptShellTest, EditingACommentedOutLineChangesNothingTheShellSees)
{
    std::string script = dir.write("board-env.sh", original);
    std::map<std::string, std::string> before = ExportsOf(script, dir.file("cwd"));
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    for (CVariable& v : variables) {
        if (v.scriptText.rfind("#export", 0) == 0)
            v.SetValueFromVariant(std::string("10.9.9.9; touch PWNED"));
    }
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE);
    EXPECT_NE(testsupport::readFile(script), original);
    EXPECT_TRUE(SyntaxOk(script));
    EXPECT_EQ(ExportsOf(script, dir.file("cwd")), before);
}

// A variable set on one line and exported on a later one: the panel shows what the shell
// exports, a save without a change writes nothing, and a changed value is what the shell
// then exports.
TEST_F(ScriptShellTest, AnExportOfAnEarlierAssignmentShowsTheValueTheShellExports)
{
    const char* const scripts[] = {
        "A=2\nexport A\n",
        "A='x y' # note\nexport A\n",
        "A=1\nA=\"3 4\"\nexport A\n",
        "A=1; B=2\nexport A\n",
        "true && A=5\nexport A\n",
        "export A=6\nexport A\n",
        "A=1\n#A=7\nexport A\n",
        "A=1 true\nexport A\n",
        "A=1 | cat\nexport A\n",
        "(A=1)\nexport A\n",
        "A=1 &\nwait\nexport A\n",
        "cat >/dev/null <<EOF\nA=8\nEOF\nexport A\n",
        "A=1\n# export A\n",
    };
    for (const char* text : scripts) {
        SCOPED_TRACE(text);
        const std::string script = dir.write("set-then-export.sh", text);
        const std::string cwd = dir.file("cwd");
        ASSERT_TRUE(SyntaxOk(script));
        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        ASSERT_FALSE(variables.empty());
        CVariable& last = variables.back();
        ASSERT_EQ(last.name, "A");
        const std::map<std::string, std::string> before = ExportsOf(script, cwd);
        if (last.inactiveReason.empty() && last.scriptText.find('=') == std::string::npos) {
            const auto exported = before.find("A");
            EXPECT_EQ(last.textValue, exported == before.end() ? "" : exported->second);
        }
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        EXPECT_EQ(testsupport::readFile(script), text) << "nothing was changed";

        if (!last.inactiveReason.empty() || last.IsReadOnly())
            continue;
        last.SetValueFromVariant(std::string("new value"));
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        std::map<std::string, std::string> expected = before;
        expected["A"] = "new value";
        EXPECT_EQ(ExportsOf(script, cwd), expected) << testsupport::readFile(script);
    }
}

// A change reaches what the script does, and a line whose variable was not changed keeps what
// it does: an "export A" behind a changed assignment stays "export A". Each step sets the nth
// variable A to a value and saves; afterwards the panel shows what a fresh read shows.
TEST_F(ScriptShellTest, AChangeReachesTheShellAndUnchangedLinesKeepWhatTheyDo)
{
    struct Step {
        int nth;
        const char* value;
    };
    struct Case {
        const char* what;
        const char* before;
        std::vector<Step> steps;
        const char* after;
        const char* exported; // A, as dash then holds it
    } cases[] = {
        {"an assignment changed, its export after it", "export A=6\nexport A\n", {{0, "2"}}, "export A=2\nexport A\n", "2"},
        {"the first of two exports changed", "A=6\nexport A\nexport A\n", {{0, "2"}}, "A=2\nexport A\nexport A\n",
         "2"},
        {"every later export stays", "export A=6\nexport A\nexport A\n", {{0, "x y"}},
         "export A=\"x y\"\nexport A\nexport A\n", "x y"},
        {"the export itself changed", "export A=6\nexport A\n", {{1, "2"}}, "export A=2\nexport A\n", "2"},
        {"a later assignment nobody changed still wins", "A=1\nexport A\nA=5\nexport A\n", {{0, "3"}},
         "A=3\nexport A\nA=5\nexport A\n", "5"},
        {"CR LF: the change reaches the shell, every line gets LF", "export A=6\r\nexport A\r\n", {{0, "2"}},
         "export A=2\nexport A\n", "2"},
        // After the first save the export shows 2; setting it to 6 is a change, and is written.
        {"the export set back to the old value after a save", "export A=6\nexport A\n", {{0, "2"}, {1, "6"}},
         "export A=6\nexport A\n", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = dir.write("changed.sh", c.before);
        ASSERT_TRUE(SyntaxOk(script));
        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        for (const Step& step : c.steps) {
            int seen = 0;
            CVariable* edited = nullptr;
            for (CVariable& v : variables)
                if (v.name == "A" && seen++ == step.nth)
                    edited = &v;
            ASSERT_NE(edited, nullptr);
            edited->SetValueFromVariant(std::string(step.value));
            ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        }
        EXPECT_EQ(testsupport::readFile(script), c.after);
        EXPECT_EQ(ExportsOf(script, dir.file("cwd"))["A"], c.exported);
        std::vector<CVariable> reread;
        ASSERT_EQ(map.ReadScript(script, reread), MAP_DONE);
        ASSERT_EQ(reread.size(), variables.size());
        for (size_t i = 0; i < reread.size(); ++i)
            EXPECT_EQ(variables[i].textValue, reread[i].textValue) << "row " << i << " shows what the file holds";
    }
}

// Each line the shell reads otherwise than "export NAME=value" alone, edited once: the script
// still parses, and the shell then holds the same variables but the one edited, which holds
// the new value, or, where the line cannot hold a new value, the old one (nothing written).
TEST_F(ScriptShellTest, AnEditOnAnyLineLeavesTheRestOfTheScriptAsTheShellReadsIt)
{
    struct Case {
        const char* what;
        const char* script;
        const char* name;
        int nth;            // which line of that name
        const char* value;
        const char* line;   // the line that holds its value, as written; nullptr: the script stays byte for byte
    } cases[] = {
        {"inside if", "if true; then export A=1; fi\n", "A", 0, "2; reboot", "if true; then export A=\"2; reboot\"; fi"},
        {"case arm", "MODE=dev\ncase $MODE in\n  dev) export B=2 ;;\n  *) export B=3 ;;\nesac\n", "B", 0, "x y",
         "  dev) export B=\"x y\" ;;"},
        {"case arm without blank", "MODE=dev\ncase $MODE in\n  dev) export B=2;;\nesac\n", "B", 0, "4", "  dev) export B=4;;"},
        {"two on a line", "export A=1 Z=9\n", "A", 0, "5", "export A=5 Z=9"},
        {"two commands", "export A=1; export Z=9\n", "A", 0, "a'b", "export A=\"a'b\"; export Z=9"},
        {"and-list", "export A=1 && export Z=9\n", "A", 0, "", "export A= && export Z=9"},
        {"or-list", "false || export A=1 || export Z=9\n", "A", 0, "6", "false || export A=6 || export Z=9"},
        {"pipe and redirection", "export A=1 >/dev/null; export Z=9 | true\n", "A", 0, "7",
         "export A=7 >/dev/null; export Z=9 | true"},
        {"comment behind", "export A='x' # the 'x' stays\n", "A", 0, "y z", "export A='y z' # the 'x' stays"},
        {"value with = and #", "export A=b=c#d # note\n", "A", 0, "e", "export A=e # note"},
        {"quoted operators", "export A=\"a;b\"&&export Z=\"(9)\"\n", "A", 0, "c", "export A=\"c\"&&export Z=\"(9)\""},
        {"substitution kept", "export A=1 Z=$(echo 9)\n", "A", 0, "8", "export A=8 Z=$(echo 9)"},
        {"bare name", "A=1\nexport A; export Z=9\n", "A", 0, "2", "A=2"},
        {"quote closing on the next line", "export B=\"x\ny\"\nexport Z=9\n", "B", 0, "new", nullptr},
        {"value continued by a backslash", "export H=abc\\\npwn=1\nexport Z=9\n", "H", 0, "new", nullptr},
        {"single quote closing later", "export S='a\nb' Z=9\n", "S", 0, "new", nullptr},
        {"here-document", "cat >/dev/null <<EOF\nexport A=1\nEOF\nexport Z=9\n", "A", 0, "new", nullptr},
        {"blanks around =", "export Z=9\n(export Q =1) 2>/dev/null || true\n", "Q", 0, "new", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = dir.write("edited.sh", c.script);
        const std::string cwd = dir.file("cwd");
        ASSERT_TRUE(SyntaxOk(script));
        const std::map<std::string, std::string> before = ExportsOf(script, cwd);

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        CVariable* edited = nullptr;
        int seen = 0;
        for (CVariable& v : variables)
            if (v.name == c.name && seen++ == c.nth)
                edited = &v;
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->IsReadOnly(), c.line == nullptr) << edited->readOnlyReason;
        edited->SetValueFromVariant(std::string(c.value));
        const int line = edited->valueLine;
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

        const std::string written = testsupport::readFile(script);
        EXPECT_TRUE(SyntaxOk(script)) << written;
        std::map<std::string, std::string> expected = before;
        if (c.line) {
            expected[c.name] = c.value;
            std::vector<std::string> lines;
            for (size_t start = 0; start < written.size();) {
                size_t end = written.find('\n', start);
                lines.push_back(written.substr(start, end - start));
                start = end + 1;
            }
            ASSERT_LT(static_cast<size_t>(line), lines.size());
            EXPECT_EQ(lines[static_cast<size_t>(line)], c.line);
            const std::vector<std::string> old = LinesOf(c.script);
            ASSERT_EQ(lines.size(), old.size());
            for (size_t i = 0; i < old.size(); ++i)
                if (i != static_cast<size_t>(line))
                    EXPECT_EQ(lines[i], old[i]) << "line " << i << " keeps its bytes";
        } else {
            EXPECT_EQ(written, c.script) << "nothing is written for a value its line cannot hold";
        }
        EXPECT_EQ(ExportsOf(script, cwd), expected) << written;
        EXPECT_FALSE(std::filesystem::exists(dir.file("cwd/PWNED")));
    }
}

// Every row of the kit's sample, edited as the grid edits it and saved: dash then exports what
// it did before, but for that row's variable, which holds the value set, or, for a row whose
// value the shell expands, what the shell makes of the edited text. After the save the row
// shows what a fresh read shows, and a second save writes nothing.
TEST_F(ScriptShellTest, EveryRowOfTheSampleEditedGivesTheShellTheValueSet)
{
    struct Case {
        const char* name;
        int nth;
        const char* shown;    // the row's value before the edit
        const char* typed;    // the row's value after it
        const char* exported; // dash's value of the variable; nullptr: as before the edit
    } cases[] = {
        // The row shows the script's text; appending ":/x" keeps $PATH what the shell expands.
        {"PATH", 0, "/opt/app/bin:$PATH", "/opt/app/bin:$PATH:/x", "/opt/app/bin:/usr/bin:/bin:/x"},
        {"NET_ENABLE", 0, "YES", "NO", "NO"},
        {"NET_IFACE", 0, "eth0", "wlan0", "wlan0"},
        {"NET_DHCP", 0, "FALSE", "TRUE", "TRUE"},
        {"IPADDR", 0, "192.168.0.10", "10.1.2.3", "10.1.2.3"},
        {"NETMASK", 0, "255.255.255.0", "255.255.0.0", "255.255.0.0"},
        {"GATEWAY", 0, "10.0.0.1", "10.0.0.254", nullptr}, // the commented-out line
        {"GATEWAY", 1, "192.168.0.1", "192.168.0.254", "192.168.0.254"},
        {"DNS_SERVER", 0, "192.168.0.1", "8.8.8.8", "8.8.8.8"},
        {"HOSTNAME", 0, "tessaly-board", "tessaly-board:/x", "tessaly-board:/x"},
        {"TELNETD", 0, "OFF", "ON", "ON"},
        {"HTTPD_PORT", 0, "80", "8080", "8080"},
        {"CONSOLE_DEV", 0, "ttyS0", "ttyAMA0", "ttyAMA0"},
        {"CONSOLE_BAUD", 0, "115200", "9600", "9600"},
        {"CONSOLE_FRAMING", 0, "8N1", "7E1", "7E1"},
        {"CONSOLE_FLOW", 0, "none", "rtscts", "rtscts"},
        {"GETTY", 0, "YES", "NO", "NO"},
        {"LOGIN_BANNER", 0, "Welcome to the Tessaly board #1", "Welcome to the Tessaly board #1:/x",
         "Welcome to the Tessaly board #1:/x"},
        {"KERNEL_IMAGE", 0, "/boot/zImage", "/boot/zImage:/x", "/boot/zImage:/x"},
        {"ROOT_DEV", 0, "/dev/mmcblk0p2", "/dev/mmcblk0p2:/x", "/dev/mmcblk0p2:/x"},
        {"BOOTARGS", 0, "console=ttyS0,115200 root=/dev/mmcblk0p2 rw rootwait",
         "console=ttyS0,115200 root=/dev/mmcblk0p2 rw rootwait:/x",
         "console=ttyS0,115200 root=/dev/mmcblk0p2 rw rootwait:/x"},
        {"BOOT_DELAY", 0, "3", "0", "0"},
        {"FSCK_ON_BOOT", 0, "ON", "OFF", "OFF"},
        {"WATCHDOG", 0, "TRUE", "FALSE", "FALSE"},
        {"APP_AUTOSTART", 0, "/opt/app/start.sh", "/opt/app/start.sh:/x", "/opt/app/start.sh:/x"},
        {"DISPLAY_ENABLE", 0, "ON", "OFF", "OFF"},
        {"DISPLAY_OUTPUT", 0, "lcd&hdmi", "hdmi", "hdmi"},
        {"LCD_WIDTH", 0, "800", "1024", "1024"},
        {"LCD_HEIGHT", 0, "480", "600", "600"},
        {"LCD_BPP", 0, "16", "24", "24"},
        {"BACKLIGHT", 0, "80", "100", "100"},
        {"SPLASH_IMAGE", 0, "/usr/share/splash/tessaly.png", "/usr/share/splash/tessaly.png:/x",
         "/usr/share/splash/tessaly.png:/x"},
        {"TOUCH_DEV", 0, "/dev/input/event0", "/dev/input/event0:/x", "/dev/input/event0:/x"},
        {"TOUCH_CALIBRATE", 0, "NO", "YES", "YES"},
        {"TZ", 0, "UTC", "UTC:/x", "UTC:/x"},
        {"LD_LIBRARY_PATH", 0, "", ":/x", ":/x"},
        {"LOG_LEVEL", 0, "2", "2:/x", "2:/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.typed);
        const std::string script = dir.write("board-env.sh", original);
        const std::string cwd = dir.file("cwd");
        const std::map<std::string, std::string> before = ExportsOf(script, cwd, kBoardEnvironment);

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        CVariable* row = Nth(variables, c.name, c.nth);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetValueString(), c.shown);
        row->SetValueFromVariant(std::string(c.typed));
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

        const std::string written = testsupport::readFile(script);
        EXPECT_TRUE(SyntaxOk(script)) << written;
        std::map<std::string, std::string> expected = before;
        if (c.exported)
            expected[c.name] = c.exported;
        EXPECT_EQ(ExportsOf(script, cwd, kBoardEnvironment), expected) << written;

        ExpectRowsShowTheFile(script, variables);
    }
}

// A value in which the shell expands something, in each quoting a script gives it: the row
// shows the script's text, and the edited text is written so that the shell expands in it
// what it expands in the same text typed into the script. A text that opens what it does not
// close is refused whole, and the script stays as it was.
TEST_F(ScriptShellTest, AValueTheShellExpandsStillExpandsAfterAnEdit)
{
    struct Case {
        const char* what;
        const char* script;
        const char* name;
        const char* shown;
        const char* typed;
        const char* exported; // nullptr: refused, nothing written
        const char* line;     // the line that holds the variable's value, as written
    } cases[] = {
        {"double quotes", "export P=\"/opt/app/bin:$PATH\" # the board's own\n", "P", "/opt/app/bin:$PATH",
         "/opt/app/bin:$PATH:/x", "/opt/app/bin:/usr/bin:/bin:/x", "export P=\"/opt/app/bin:$PATH:/x\" # the board's own"},
        {"no quotes", "export H=$HOME/bin\n", "H", "$HOME/bin", "$HOME/bin:/x", "/home/board/bin:/x",
         "export H=$HOME/bin:/x"},
        {"a blank typed without quotes", "export H=$HOME/bin; export Z=9\n", "H", "$HOME/bin", "$HOME/my bin;x",
         "/home/board/my bin;x", "export H=$HOME/my\\ bin\\;x; export Z=9"},
        {"a tilde", "export T=~/bin\n", "T", "~/bin", "~/bin:~/sbin", "/home/board/bin:/home/board/sbin",
         "export T=~/bin:~/sbin"},
        {"braces", "export D=\"${HOME:-/root}/d\"\n", "D", "${HOME:-/root}/d", "${NOPE:-/root}/d", "/root/d",
         "export D=\"${NOPE:-/root}/d\""},
        {"command substitution with quotes", "export C=\"$(echo c)\"\n", "C", "$(echo c)", "$(echo \"c  d\") e",
         "c  d e", "export C=\"$(echo \"c  d\") e\""},
        {"backquotes", "export B=`echo b`/x\n", "B", "`echo b`/x", "`echo b`/y", "b/y", "export B=`echo b`/y"},
        {"quotes typed into double quotes", "export Q=\"$HOME\"\n", "Q", "$HOME", "$HOME \"q\"", "/home/board \"q\"",
         "export Q=\"$HOME \\\"q\\\"\""},
        {"escapes of the script kept", "export E=\"\\$HOME is $HOME\"\n", "E", "\\$HOME is $HOME",
         "\\$HOME is $HOME!", "$HOME is /home/board!", "export E=\"\\$HOME is $HOME!\""},
        {"a backslash at the end", "export S=\"$HOME\"\n", "S", "$HOME", "$HOME\\", "/home/board\\",
         "export S=\"$HOME\\\\\""},
        {"mixed quoting", "export M=\"$HOME\"/m\n", "M", "\"$HOME\"/m", "\"$HOME\"/m:x", "/home/board/m:x",
         "export M=\"$HOME\"/m:x"},
        {"set, then exported", "P=\"$HOME/p\"\nexport P\n", "P", "$HOME/p", "$HOME/q", "/home/board/q",
         "P=\"$HOME/q\""},
        {"expansion edited away", "export X=\"a\\\\b $HOME\"\n", "X", "a\\\\b $HOME", "a\\\\b", "a\\b",
         "export X=\"a\\\\b\""},
        {"substitution left open", "export C=\"$(echo c)\"\n", "C", "$(echo c)", "$(echo c", nullptr, nullptr},
        {"quote left open", "export H=$HOME\n", "H", "$HOME", "$HOME'", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script = dir.write("expands.sh", c.script);
        const std::string cwd = dir.file("cwd");
        ASSERT_TRUE(SyntaxOk(script));
        const std::map<std::string, std::string> before = ExportsOf(script, cwd, kBoardEnvironment);

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        CVariable* row = nullptr;
        for (CVariable& v : variables)
            if (v.name == c.name)
                row = &v; // the last line of that name, the one the board gets
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->textValue, c.shown);
        EXPECT_TRUE(row->shellText);
        EXPECT_FALSE(row->IsReadOnly()) << row->readOnlyReason;
        row->SetValueFromVariant(std::string(c.typed));
        const size_t line = static_cast<size_t>(row->valueLine);

        if (!c.exported) {
            EXPECT_EQ(map.WriteScript(script, variables), MAP_CANNOT_OPEN);
            EXPECT_NE(map.errorText.find(c.name), std::string::npos) << map.errorText;
            EXPECT_EQ(testsupport::readFile(script), c.script);
            continue;
        }
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        const std::string written = testsupport::readFile(script);
        EXPECT_TRUE(SyntaxOk(script)) << written;
        const std::vector<std::string> lines = LinesOf(written);
        ASSERT_LT(line, lines.size());
        EXPECT_EQ(lines[line], c.line);
        std::map<std::string, std::string> expected = before;
        expected[c.name] = c.exported;
        EXPECT_EQ(ExportsOf(script, cwd, kBoardEnvironment), expected) << written;

        std::vector<CVariable> reread;
        ASSERT_EQ(map.ReadScript(script, reread), MAP_DONE);
        ASSERT_EQ(reread.size(), variables.size());
        const CVariable& fresh = reread[static_cast<size_t>(row - variables.data())];
        EXPECT_EQ(row->textValue, fresh.textValue) << "the row shows what the file holds";
        EXPECT_EQ(row->shellText, fresh.shellText);
    }
}

// A value typed into a row in which the shell expanded nothing comes back from the shell
// exactly as typed, "$", quotes, backquotes and "#" included, in every quoting of the sample.
TEST_F(ScriptShellTest, APlainValueComesBackFromTheShellExactlyAsTyped)
{
    struct Row {
        const char* name;
        int nth;
    } const rows[] = {
        {"HOSTNAME", 0},     // double quotes
        {"LOGIN_BANNER", 0}, // single quotes
        {"IPADDR", 0},       // none, with a comment behind
        {"TZ", 0},
        {"LD_LIBRARY_PATH", 0}, // exported without a value
        {"LOG_LEVEL", 0},       // exported after its assignment
    };
    const char* const values[] = {
        "It's $HOME \"q\" `id` #2", "$PATH", "${HOME}x", "$(id)", "~/x", "a\\b $", "#1", "'\"", "\\",
    };
    for (const Row& r : rows) {
        for (const char* value : values) {
            SCOPED_TRACE(std::string(r.name) + " = " + value);
            const std::string script = dir.write("board-env.sh", original);
            const std::string cwd = dir.file("cwd");
            std::map<std::string, std::string> expected = ExportsOf(script, cwd, kBoardEnvironment);
            std::vector<CVariable> variables;
            ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
            CVariable* row = Nth(variables, r.name, r.nth);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->shellText);
            row->SetValueFromVariant(std::string(value));
            ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
            EXPECT_TRUE(SyntaxOk(script)) << testsupport::readFile(script);
            expected[r.name] = value;
            EXPECT_EQ(ExportsOf(script, cwd, kBoardEnvironment), expected) << testsupport::readFile(script);
            EXPECT_FALSE(std::filesystem::exists(dir.file("cwd/PWNED")));
        }
    }
}

// Shell text the board's shell would read otherwise than as one whole value (on into the
// lines after it, or failing when it expands it) is refused and the script stays byte for
// byte; shell text that is whole is written as typed and gives the shell its value. The rows:
// the sample's PATH, one in double quotes and one without, each with a line behind it.
TEST_F(ScriptShellTest, ShellTextIsSavedOnlyWhenTheShellReadsItAsOneWholeValue)
{
    const std::map<std::string, std::string> scripts = {
        {"PATH", original},
        {"D", "export D=\"$HOME/d\"\nexport AFTER=kept\n"},
        {"U", "export U=$HOME/u\nexport AFTER=kept\n"},
    };
    struct Case {
        const char* name; // the row's variable
        const char* typed;
        const char* exported; // with HOME=/h and PATH=/usr/bin:/bin; nullptr: refused
    } cases[] = {
        {"PATH", "/opt/app/bin:$PATH:$(cat /etc/hostname # host)", nullptr},
        {"D", "$(echo a # b)x", nullptr},
        {"U", "$(case x in x) echo y;; esac)", nullptr},
        {"D", "$(case x in x) echo y;; esac)", "y"},
        {"D", "$(case x in (x|z) echo y;; *) echo n; esac)/c", "y/c"},
        {"U", "`echo \"a`", nullptr},
        {"D", "`echo \"a`", nullptr},
        {"U", "`(echo a`", nullptr},
        {"U", "`echo 'a`", nullptr},
        {"D", "`echo \\\"`", nullptr},
        {"D", "`echo \\\"a\\\"`", "a"},
        {"U", "$HOME${}", nullptr},
        {"D", "$HOME${}", nullptr},
        {"U", "${HOME:x}", nullptr},
        {"U", "$(echo a |)", nullptr},
        {"U", "$(cat <<E)", nullptr},
        {"U", "$((1+))", nullptr},
        {"D", "$(())", nullptr},
        // What the shell reads whole is written as typed.
        {"D", "$HOME/ok:$(echo x)", "/h/ok:x"},
        {"PATH", "/opt/app/bin:$PATH:$HOME/bin", "/opt/app/bin:/usr/bin:/bin:/h/bin"},
        {"U", "$HOME:${HOME}:${NOPE:-x y}:${#HOME}:${HOME%/*}r", "/h:/h:x y:2:r"},
        {"U", "$(echo a b):`echo c`:$((1+2))", "a b:c:3"},
        {"U", "~/bin:~", "/h/bin:/h"},
        {"D", "$((0x1F + 010 + -(2) ? 3 : 4))", "3"},
        {"U", "$(echo \"a)\")#$(echo ${HOME:-\")\"})", "a)#/h"},
        {"D", "`echo \\`echo n\\``:$(true; echo $(echo m) $( (echo s) && echo t))", "n:m s t"},
        // Quotes in the word of a ${...}: double quotes quote again inside double quotes (a "}"
        // in them is a character); a pattern's quotes quote it; a single quote in any other
        // word inside double quotes is a character of the value.
        {"PATH", "${LIBDIR:-\"/opt/my lib\"}/x:$PATH", "/opt/my lib/x:/usr/bin:/bin"},
        {"PATH", "${NOPE:-\"/a b\"}/x:$PATH", "/a b/x:/usr/bin:/bin"},
        {"D", "${NOPE:-\"/a b\"}/x", "/a b/x"},
        {"U", "${NOPE:-\"/a b\"}/x", "/a b/x"},
        {"U", "${NOPE:-'/a b'}/x", "/a b/x"},
        {"D", "${NOPE:-\"a}b\"}:${NOPE:-\"a\\\"b\"}:${NOPE:-a\\\"b}:${HOME#\"/\"}:${HOME%'h'}", "a}b:a\"b:a\"b:h:/"},
        {"D", "${NOPE:-\"${NOPE:-\"$HOME  r\"}\"}:$(echo \"${NOPE:-\"s  t\"}\")", "/h  r:s  t"},
        {"D", "${NOPE:-'a b'}/x", "'a b'/x"},
        {"D", "${NOPE:-'a}b'}", nullptr},  // bash reads the "}" as quoted, dash as the end
        {"D", "${NOPE:-'a\"b'}", nullptr}, // dash reads on past the line
        {"D", "${NOPE:-\"a\\zb\"}", nullptr}, // dash keeps the backslash, bash does not
        {"D", "${NOPE:-\"a b}", nullptr},
        {"U", "${NOPE:-\"a b}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.typed);
        const std::string& before = scripts.at(c.name);
        const std::string script = dir.write("whole.sh", before);
        const std::string cwd = dir.file("cwd");
        const std::string environment = "HOME=/h PATH=/usr/bin:/bin";
        std::map<std::string, std::string> expected = ExportsOf(script, cwd, environment);

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        CVariable* row = Nth(variables, c.name, 0);
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(row->shellText);
        row->SetValueFromVariant(std::string(c.typed));
        if (!c.exported) {
            EXPECT_EQ(map.WriteScript(script, variables), MAP_CANNOT_OPEN);
            EXPECT_NE(map.errorText.find("The value of " + std::string(c.name) + " "), std::string::npos)
                << map.errorText;
            EXPECT_EQ(testsupport::readFile(script), before);
            continue;
        }
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
        const std::string written = testsupport::readFile(script);
        EXPECT_TRUE(SyntaxOk(script)) << written;
        EXPECT_NE(written.find(c.typed), std::string::npos) << written;
        expected[c.name] = c.exported;
        EXPECT_EQ(ExportsOf(script, cwd, environment), expected) << written;
        std::vector<CVariable> reread;
        ASSERT_EQ(map.ReadScript(script, reread), MAP_DONE);
        EXPECT_EQ(Nth(reread, c.name, 0)->textValue, c.typed);
    }
}

// Lines of real board and SDK scripts (whole assignments in quotes, several names a line, an
// "export NAME" of a value set before, values in part in quotes), each script with a line
// behind that sets a variable. Rows are edited as the grid edits them and saved: each row first
// shows the value dash gives (or, for shell text, the script's text); afterwards dash gives
// every edited variable the value typed (shell text: what it makes of it), every other variable
// what it gave before, and the script is as shown, every line but those that hold an edited
// value byte for byte.
TEST_F(ScriptShellTest, RowsOfRealScriptLinesEditedGiveTheShellWhatWasTyped)
{
    struct Edit {
        const char* name;
        int nth;
        const char* shown;
        const char* typed;
        const char* exported = nullptr; // dash's value when not the typed text
    };
    struct Case {
        const char* what;
        const char* script;
        std::vector<Edit> edits;
        const char* after;
    } cases[] = {
        {"a generated SDK script, each line a whole assignment in quotes",
         "export \"CC=arm-himix200-linux-gcc\"\n"
         "export \"LDFLAGS=-L/opt/hisi/lib -Wl,-rpath,/home/test/\"\n"
         "export \"PATH=/opt/hisi/bin:$PATH\"\n"
         "export \"CFLAGS=-O2 -DNAME=\\\"board\\\"\"\n"
         "export \"AR=arm-himix200-linux-ar\"\n",
         {{"LDFLAGS", 0, "-L/opt/hisi/lib -Wl,-rpath,/home/test/", "-L/new dir"},
          {"CC", 0, "arm-himix200-linux-gcc", "arm-gcc \"v2\" $HOME"},
          {"PATH", 0, "/opt/hisi/bin:$PATH", "/x/bin:$PATH", "/x/bin:/usr/bin:/bin"},
          {"CFLAGS", 0, "-O2 -DNAME=\"board\"", "-O2 -DNAME=\"board\""}},
         "export \"CC=arm-gcc \\\"v2\\\" \\$HOME\"\n"
         "export \"LDFLAGS=-L/new dir\"\n"
         "export \"PATH=/x/bin:$PATH\"\n"
         "export \"CFLAGS=-O2 -DNAME=\\\"board\\\"\"\n"
         "export \"AR=arm-himix200-linux-ar\"\n"},
        {"a whole assignment in single quotes", "export 'CFLAGS=-O2 -g'\nexport AFTER=kept\n",
         {{"CFLAGS", 0, "-O2 -g", "it's -O3"}}, "export 'CFLAGS='\"it's -O3\"\nexport AFTER=kept\n"},
        {"an export of a value set in quotes", "export \"SDK=/opt/sdk\"\nexport SDK\nexport AFTER=kept\n",
         {{"SDK", 1, "/opt/sdk", "/opt/new sdk"}}, "export \"SDK=/opt/new sdk\"\nexport SDK\nexport AFTER=kept\n"},
        {"one of two names a line", "export ARCH=arm CROSS_COMPILE=arm-linux-gnueabihf- # kernel\nexport KBUILD=1\n",
         {{"CROSS_COMPILE", 0, "arm-linux-gnueabihf-", "aarch64-linux-gnu-"}},
         "export ARCH=arm CROSS_COMPILE=aarch64-linux-gnu- # kernel\nexport KBUILD=1\n"},
        {"both names of a line", "export ARCH=arm CROSS_COMPILE=arm-linux-gnueabihf- # kernel\nexport KBUILD=1\n",
         {{"ARCH", 0, "arm", "arm64"}, {"CROSS_COMPILE", 0, "arm-linux-gnueabihf-", "aarch64 linux-"}},
         "export ARCH=arm64 CROSS_COMPILE=\"aarch64 linux-\" # kernel\nexport KBUILD=1\n"},
        {"two exports a line", "export NM=nm; export AR=ar\nexport RANLIB=ranlib\n", {{"AR", 0, "ar", "llvm-ar"}},
         "export NM=nm; export AR=llvm-ar\nexport RANLIB=ranlib\n"},
        {"names exported together after their assignments",
         "SYSROOT=/opt/sysroot\nPKG_CONFIG_PATH=/opt/sysroot/usr/lib/pkgconfig\nPATH=/tc/bin:$PATH\n"
         "export PATH SYSROOT PKG_CONFIG_PATH\nexport AFTER=kept\n",
         {{"PATH", 0, "/tc/bin:$PATH", "/x:$PATH", "/x:/usr/bin:/bin"}, {"PKG_CONFIG_PATH", 0, "/opt/sysroot/usr/lib/pkgconfig", "/p q"}},
         "SYSROOT=/opt/sysroot\nPKG_CONFIG_PATH=\"/p q\"\nPATH=/x:$PATH\nexport PATH SYSROOT PKG_CONFIG_PATH\n"
         "export AFTER=kept\n"},
        {"set, then exported, as the kit's sample does", "LOG_LEVEL=2\nexport LOG_LEVEL\nexport AFTER=kept\n",
         {{"LOG_LEVEL", 0, "2", "3"}}, "LOG_LEVEL=3\nexport LOG_LEVEL\nexport AFTER=kept\n"},
        {"set and exported on one line", "CFLAGS=-O2; export CFLAGS\nexport AFTER=kept\n",
         {{"CFLAGS", 0, "-O2", "-O3 -g"}}, "CFLAGS=\"-O3 -g\"; export CFLAGS\nexport AFTER=kept\n"},
        {"values in part in quotes", "export LDFLAGS=-L\"/opt/my dir\"/lib\nexport BOARD=my\\ board # name\nexport AFTER=kept\n",
         {{"LDFLAGS", 0, "-L/opt/my dir/lib", "-L/opt/my dir/lib64"}, {"BOARD", 0, "my board", "my board 2"}},
         "export LDFLAGS=\"-L/opt/my dir/lib64\"\nexport BOARD=\"my board 2\" # name\nexport AFTER=kept\n"},
        // A blank in shell text without quotes is written escaped, and the shell reads it so.
        {"shell text with a blank", "export KDIR=~/gl/kernel\nexport AFTER=kept\n",
         {{"KDIR", 0, "~/gl/kernel", "~/gl/new kernel", "/home/board/gl/new kernel"}},
         "export KDIR=~/gl/new\\ kernel\nexport AFTER=kept\n"},
    };
    // Each case on its own, so that one that fails says so and the next still runs.
    auto check = [&](const Case& c) {
        const std::string script = dir.write("real.sh", c.script);
        const std::string cwd = dir.file("cwd");
        ASSERT_TRUE(SyntaxOk(script));
        std::map<std::string, std::string> expected = ExportsOf(script, cwd, kBoardEnvironment);

        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
        for (const Edit& e : c.edits) {
            CVariable* row = Nth(variables, e.name, e.nth);
            ASSERT_NE(row, nullptr) << e.name;
            EXPECT_EQ(row->GetValueString(), e.shown) << e.name;
            EXPECT_FALSE(row->IsReadOnly()) << e.name << ": " << row->readOnlyReason;
            if (!row->shellText)
                EXPECT_EQ(row->GetValueString(), expected[e.name]) << e.name << " shows the value dash gives";
            row->SetValueFromVariant(std::string(e.typed));
            expected[e.name] = e.exported ? e.exported : e.typed;
        }
        ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

        const std::string written = testsupport::readFile(script);
        EXPECT_EQ(written, c.after);
        EXPECT_TRUE(SyntaxOk(script)) << written;
        EXPECT_EQ(ExportsOf(script, cwd, kBoardEnvironment), expected) << written;

        ExpectRowsShowTheFile(script, variables);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        check(c);
    }
}
