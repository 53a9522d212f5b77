// The user tools in the profile: the list comes back in the order it was written although
// the registry enumerates keys sorted, hand-written keys still count, names that would make
// a path of keys are refused, and the command line (split as the program starts it) keeps
// a path with blanks one program.
#include "ide/shell/tools/UserTools.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace ide;

namespace {

class UserToolsTest : public ::testing::Test {
protected:
    UserToolsTest() { platform::reloadRegistry(); }
    ~UserToolsTest() override { platform::reloadRegistry(); }
    static std::vector<std::string> names(const std::vector<UserTool>& tools)
    {
        std::vector<std::string> out;
        for (const UserTool& t : tools)
            out.push_back(t.name);
        return out;
    }

    testsupport::ScopedHives hives;
    platform::Profile profile{"Quelmar", "Tessaly"};
};

TEST_F(UserToolsTest, TheListComesBackInTheOrderItWasWritten)
{
    const std::vector<UserTool> tools = {
        {"zeta", "/usr/bin/zeta", "-a", "/tmp"},
        {"Alpha", "alpha", "", ""},
        {"mid", "\"/opt/my tools/mid\"", "x y", "/opt"},
    };
    ASSERT_EQ(WriteUserTools(profile, tools), 0);
    platform::reloadRegistry(); // as the next run reads the file
    EXPECT_EQ(ReadUserTools(profile), tools);
    // The keys themselves enumerate sorted: the order lives beside them.
    EXPECT_EQ(profile.openSection("Tools")->subKeyNames(), (std::vector<std::string>{"Alpha", "mid", "zeta"}));

    // A rewrite replaces the list whole.
    ASSERT_EQ(WriteUserTools(profile, {tools[2], tools[0]}), 0);
    platform::reloadRegistry();
    EXPECT_EQ(names(ReadUserTools(profile)), (std::vector<std::string>{"mid", "zeta"}));
    ASSERT_EQ(WriteUserTools(profile, {}), 0);
    EXPECT_TRUE(ReadUserTools(profile).empty());
}

TEST_F(UserToolsTest, KeysWithoutAnOrderFollowInTheirOwnOrder)
{
    // A profile written by hand: "b" has its place, "C" and "a" have none, and one place
    // names a tool that is gone.
    testsupport::writeFile(hives.user(), "REGEDIT4\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\Quelmar\\Tessaly\\Tools]\n"
                                         "\"gone\"=\"\"\n\"B\"=\"\"\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\Quelmar\\Tessaly\\Tools\\C]\n\"command\"=\"c\"\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\Quelmar\\Tessaly\\Tools\\b]\n\"command\"=\"b\"\n\"arg\"=\"-1\"\n\n"
                                         "[HKEY_CURRENT_USER\\Software\\Quelmar\\Tessaly\\Tools\\a]\n");
    platform::reloadRegistry();
    const std::vector<UserTool> tools = ReadUserTools(profile);
    EXPECT_EQ(names(tools), (std::vector<std::string>{"b", "a", "C"}));
    EXPECT_EQ(tools[0], (UserTool{"b", "b", "-1", ""}));
    EXPECT_EQ(tools[1], (UserTool{"a", "", "", ""}));
}

TEST_F(UserToolsTest, NamesAndSearch)
{
    EXPECT_FALSE(ToolNameProblem("a\\b").empty());
    EXPECT_FALSE(ToolNameProblem("\\").empty());
    EXPECT_TRUE(ToolNameProblem("make all & clean").empty());
    const std::vector<UserTool> tools = {{"MAKE", "", "", ""}, {"lint", "", "", ""}};
    EXPECT_EQ(FindUserTool(tools, "make"), 0);
    EXPECT_EQ(FindUserTool(tools, "LINT"), 1);
    EXPECT_EQ(FindUserTool(tools, "lin"), -1);
}

struct LineCase {
    const char* name;
    const char* command;
    const char* arg;
    const char* line;
    std::vector<std::string> arguments;
};

class UserToolLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UserToolLine, IsBuiltAndSplit)
{
    const LineCase& c = GetParam();
    const UserTool tool{"t", c.command, c.arg, ""};
    EXPECT_EQ(UserToolCommandLine(tool), c.line);
    EXPECT_EQ(platform::splitCommandLine(UserToolCommandLine(tool)), c.arguments);
}

const LineCase kLines[] = {
    {"plain", "/usr/bin/make", "-C src all", "/usr/bin/make -C src all", {"/usr/bin/make", "-C", "src", "all"}},
    {"no_arguments", "make", "", "make ", {"make"}},
    {"blank_in_path", "/opt/my tools/run", "-v", "\"/opt/my tools/run\" -v", {"/opt/my tools/run", "-v"}},
    {"already_quoted", "\"/opt/my tools/run\"", "\"a b\"", "\"/opt/my tools/run\" \"a b\"", {"/opt/my tools/run", "a b"}},
    {"tab_in_path", "/opt/a\tb", "", "\"/opt/a\tb\" ", {"/opt/a\tb"}},
    {"arguments_keep_their_quotes", "echo", "\"one two\" three", "echo \"one two\" three", {"echo", "one two", "three"}},
};

INSTANTIATE_TEST_SUITE_P(Tools, UserToolLine, ::testing::ValuesIn(kLines), testsupport::CaseName{});

} // namespace
