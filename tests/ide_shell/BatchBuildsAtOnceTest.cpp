// Many failing batch builds of the real `ide` program at once, while every core is kept busy:
// each report, in a file or on standard output, holds the compiler's error line, then the
// post-build step that always runs and what it wrote, then the failure, whatever the load
// does to the order in which the programs run.
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// One build: its project, and where its report goes (a file, or standard output into a file).
struct Build {
    std::string project;
    std::string report;
    bool toStandardOutput;
    pid_t pid = -1;
};

// A copy of the ports example whose one source has a syntax error and whose post-build step
// always runs.
std::string makeFailingProject(const fs::path& folder)
{
    testsupport::copyKitExample("ports", folder);
    testsupport::writeFile((folder / "main.c").string(), "void main(void) { int x = ; }\n");
    const std::string project = (folder / "ports.prj").string();
    std::string text = testsupport::readFile(project);
    auto set = [&text](const std::string& key, const std::string& value) {
        const size_t at = text.find("\r\n" + key + "=");
        ASSERT_NE(at, std::string::npos) << key;
        const size_t end = text.find("\r\n", at + 2);
        text.replace(at, end - at, "\r\n" + key + "=" + value);
    };
    set("POSTBUILD COMMAND", "sh -c \"echo post-build step ran\"");
    set("POSTBUILD ALWAYS EXECUTE", "YES");
    testsupport::writeFile(project, text);
    return project;
}

// A child that keeps one core busy until it is killed.
pid_t startBusyChild()
{
    return testsupport::forkChild([] {
        for (volatile unsigned long spin = 0;; spin = spin + 1) {
        }
        return 0;
    });
}

pid_t startBuild(const Build& build, const std::string& userHive)
{
    // All made before the fork: the child only opens, duplicates and starts the program.
    const std::string program = (testsupport::binaryDir() / "bin/ide").string();
    std::vector<std::string> arguments{program, build.project, "/cmd=BUILD"};
    if (!build.toStandardOutput)
        arguments.push_back("/out=" + build.report);
    // Each its own user hive: the programs write theirs at their end.
    std::vector<std::string> environment{"TESSALY_USER_HIVE=" + userHive};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("TESSALY_USER_HIVE=", 0) != 0)
            environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string out = build.toStandardOutput ? build.report : "/dev/null";
    return testsupport::forkChild([&] {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        if (o < 0 || in < 0)
            return 120;
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::execve(program.c_str(), argv.data(), envp.data());
        return 121;
    });
}

TEST(BatchBuildsAtOnceTest, EveryReportUnderLoadHoldsTheCompilersLine)
{
    ASSERT_TRUE(testsupport::builtInBin({"ide"}));
    testsupport::ScopedHives hives;
    hives.useKitMachineHive();
    testsupport::TempDir dir;

    constexpr int kBuilds = 12;
    std::vector<Build> builds;
    for (int i = 0; i < kBuilds; ++i) {
        const fs::path folder = dir.path() / ("p" + std::to_string(i));
        builds.push_back({makeFailingProject(folder), (folder / "report.txt").string(), i % 2 == 1});
        ASSERT_FALSE(HasFatalFailure());
    }

    std::vector<pid_t> busy;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        busy.push_back(startBusyChild());
    for (int i = 0; i < kBuilds; ++i)
        builds[i].pid = startBuild(builds[i], dir.file("user" + std::to_string(i) + ".reg"));
    std::vector<int> statuses;
    for (const Build& build : builds)
        statuses.push_back(testsupport::waitChild(build.pid));
    for (pid_t pid : busy) {
        ::kill(pid, SIGKILL);
        testsupport::waitChild(pid);
    }

    const std::string lines[] = {
        "main.c:1: syntax error: token -> ';' ; column 27\n",
        "Running post-build command...\n",
        "post-build step ran\n",
        "Compiler/Assembler error.\n",
    };
    for (int i = 0; i < kBuilds; ++i) {
        const std::string report = testsupport::readFile(builds[i].report);
        EXPECT_EQ(statuses[i], 1) << report;
        EXPECT_NE(report.find(">>>    Error building project.\n"), std::string::npos) << report;
        size_t at = 0;
        for (const std::string& line : lines) {
            at = report.find(line, at);
            ASSERT_NE(at, std::string::npos) << "build " << i << " without, or out of order: " << line << report;
            at += line.size();
        }
    }
}

} // namespace
