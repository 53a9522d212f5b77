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

// The variables a clean dash exports after sourcing the script from folder cwd.
std::map<std::string, std::string> ExportsOf(const std::string& script, const std::string& cwd)
{
    int status = 0;
    std::string out = Run("cd '" + cwd + "' && env -i " + kDash + " -c '. \"$1\" >/dev/null 2>&1; /usr/bin/env -0' dash '" +
                              script + "'",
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
        {"PATH", "/opt/app/bin:$HOME", "/opt/app/bin:$HOME"},
        // Whatever is typed into the panel, the board's shell runs none of it.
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
        {"the first of two exports changed", "A=6\nexport A\nexport A\n", {{0, "2"}}, "A=6\nexport A=2\nexport A\n",
         "2"},
        {"every later export stays", "export A=6\nexport A\nexport A\n", {{0, "x y"}},
         "export A=\"x y\"\nexport A\nexport A\n", "x y"},
        {"the export itself changed", "export A=6\nexport A\n", {{1, "2"}}, "export A=6\nexport A=2\n", "2"},
        {"a later assignment nobody changed still wins", "A=1\nexport A\nA=5\nexport A\n", {{0, "3"}},
         "A=1\nexport A=3\nA=5\nexport A\n", "5"},
        {"CR LF: the change reaches the shell, every line gets LF", "export A=6\r\nexport A\r\n", {{0, "2"}},
         "export A=2\nexport A\n", "2"},
        // After the first save the export shows 2; setting it to 6 is a change, and is written.
        {"the export set back to the old value after a save", "export A=6\nexport A\n", {{0, "2"}, {1, "6"}},
         "export A=2\nexport A=6\n", "6"},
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
        const char* line;   // that line as written; nullptr: the script stays byte for byte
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
        {"bare name", "A=1\nexport A; export Z=9\n", "A", 0, "2", "export A=2; export Z=9"},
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
        const int line = edited->scriptLine;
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
        } else {
            EXPECT_EQ(written, c.script) << "nothing is written for a value its line cannot hold";
        }
        EXPECT_EQ(ExportsOf(script, cwd), expected) << written;
        EXPECT_FALSE(std::filesystem::exists(dir.file("cwd/PWNED")));
    }
}
