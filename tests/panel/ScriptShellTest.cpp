// The script as the board's shell sees it: sourced by the real dash before and after a write.
#include "panel/CVarsMap.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sys/wait.h>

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
