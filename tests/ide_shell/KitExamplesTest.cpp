// Every example project the kit ships builds with the kit's toolkit records, through the
// program itself as a user runs it without a window: "ide <example>.prj /cmd=BUILD".
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The example folders of the kit, each holding one project file named after the folder.
std::vector<std::string> kitExamples()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(testsupport::sourceDir() / "kit/examples"))
        if (entry.is_directory() && fs::exists(entry.path() / (entry.path().filename().string() + ".prj")))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs the ide program with arguments; its exit status, or -1 when it did not exit.
int runIde(const std::vector<std::string>& arguments)
{
    std::string program = (testsupport::binaryDir() / "bin/ide").string();
    std::vector<char*> argv{program.data()};
    std::vector<std::string> args = arguments;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class KitExampleBuild : public ::testing::TestWithParam<std::string> {};

TEST_P(KitExampleBuild, BuildsHeadlessWithTheKitsRecords)
{
    testsupport::ScopedHives hives;
    hives.useKitMachineHive();
    testsupport::TempDir dir;
    const std::string name = GetParam();
    testsupport::copyKitExample(name, dir.path() / name);
    const std::string project = dir.file(name + "/" + name + ".prj");
    const std::string report = dir.file("report.txt");

    EXPECT_EQ(runIde({project, "/cmd=BUILD", "/out=" + report}), 0) << testsupport::readFile(report);
    EXPECT_NE(testsupport::readFile(report).find("Building All: OK\n"), std::string::npos)
        << testsupport::readFile(report);
    // The output file is an Intel HEX image.
    EXPECT_EQ(testsupport::readFile(dir.file(name + "/" + name + ".hex")).rfind(":", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kit, KitExampleBuild, ::testing::ValuesIn(kitExamples()),
                         [](const auto& info) { return testsupport::testName(info.param); });

} // namespace
