// The script survives what can go wrong while it is written: a kill in the middle of a
// write (replaced by a rename, or written in place after a whole copy when it has a second
// name), a full file system, a read-only one, the file-size limit.
#include "panel/CVarsMap.h"
#include "panel/ReplaceFile.h"
#include "platform/FileSizeLimit.h"

#include "tests/common/TestSupport.h"
#include "tests/common/TracedChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brevik;

using testsupport::readFile;
using testsupport::TempDir;

namespace {

constexpr int kSkip = 77;

// A script of many lines, so that a write takes long enough to be killed in the middle.
std::string BigScript(const std::string& firstValue)
{
    std::string bytes = "#!/bin/sh\nexport TARGET=" + firstValue + "\n";
    for (int i = 0; i < 20000; ++i)
        bytes += "export FILLER_" + std::to_string(i) + "=\"some value that takes room # " + std::to_string(i) + "\"\n";
    return bytes;
}

// Reads the script, sets TARGET, writes it back; the result of the write, or -1 when the
// script could not be read.
int SetTarget(CVarsMap& map, const std::string& path, const std::string& value)
{
    std::vector<CVariable> variables;
    if (map.ReadScript(path, variables) != MAP_DONE || variables.empty() || variables[0].name != "TARGET")
        return -1;
    variables[0].SetValueFromVariant(value);
    return map.WriteScript(path, variables);
}

bool WriteAll(int fd, const std::string& bytes)
{
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

// In a child process: a private mount namespace with a small tmpfs at folder. False when
// this machine does not allow it.
bool MountSmallTmpfs(const std::string& folder)
{
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without privileges a user namespace may still allow it.
        uid_t uid = ::geteuid();
        gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
}

} // namespace

TEST(ScriptDurability, AWriteKilledAnywhereLeavesTheOldScriptOrTheNewOneWhole)
{
    TempDir dir;
    const std::string path = dir.write("board-env.sh", BigScript("start"));
    const std::string versions[] = {BigScript("start"), BigScript("first"), BigScript("second")};

    for (int delayMs : {1, 3, 7, 12, 20, 35, 60, 90}) {
        pid_t child = testsupport::forkChild([&] {
            CVarsMap map;
            for (int i = 0;; ++i) {
                if (SetTarget(map, path, i % 2 ? "second" : "first") != MAP_DONE)
                    return 1;
            }
        });
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        int status = testsupport::waitChild(child);
        ASSERT_EQ(status, -SIGKILL) << "the writer stopped by itself after " << delayMs << " ms";

        std::string now = readFile(path);
        EXPECT_TRUE(now == versions[0] || now == versions[1] || now == versions[2])
            << "killed after " << delayMs << " ms: " << now.size() << " bytes";
    }
}

namespace {

// What a killed in-place save (the script has a second name, which a rename would cut off)
// may leave: the script as one of the versions, or, while it is partly written, a whole copy
// of the version being written beside it, which opening the script offers. Nothing else: the partial
// copies of killed saves go when the script is looked at. "" when so, else what is wrong.
std::string JudgeKilledInPlaceSave(const std::string& path, const std::vector<std::string>& versions)
{
    auto isVersion = [&](const std::string& bytes) {
        return std::find(versions.begin(), versions.end(), bytes) != versions.end();
    };
    const std::string offered = FindInterruptedSave(path);
    const std::string now = readFile(path);
    if (!offered.empty() && !isVersion(platform::textOfSaveCopy(readFile(offered), path).value_or("")))
        return "the copy offered is not a whole version of the script";
    if (!isVersion(now) && offered.empty())
        return "the script is mixed (" + std::to_string(now.size()) + " bytes) and no copy is offered";
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().string();
        if (name != path && name != path + ".link" && name != offered)
            return "left beside it: " + name;
    }
    return {};
}

// Puts the script back to bytes in place (the second name keeps seeing it) with no copy.
void ResetInPlace(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    std::filesystem::remove(platform::saveCopyBeside(path));
}

using testsupport::TracedRun;

// Runs one save of TARGET=value in a child killed at the stop numbered killAt of those it
// makes before and after each of its system calls (testsupport::runKilledAtStop).
TracedRun SaveKilledAtStop(const std::string& path, const std::string& value, int killAt, int* stops)
{
    CVarsMap map;
    std::vector<CVariable> variables;
    if (map.ReadScript(path, variables) != MAP_DONE || variables.empty())
        return TracedRun::NoTracing;
    variables[0].SetValueFromVariant(value);
    return testsupport::runKilledAtStop([&] { return map.WriteScript(path, variables) == MAP_DONE ? 0 : 1; }, killAt,
                                        stops);
}

} // namespace

TEST(ScriptDurability, AnInPlaceSaveKilledBeforeOrAfterAnyOfItsSystemCallsLeavesAVersionOrOffersOne)
{
    TempDir dir;
    std::string old = "#!/bin/sh\nexport TARGET=start\n";
    for (int i = 0; i < 3000; ++i)
        old += "export FILLER_" + std::to_string(i) + "=\"value " + std::to_string(i) + "\"\n";
    const std::string path = dir.write("board-env.sh", old);
    ASSERT_EQ(::link(path.c_str(), (path + ".link").c_str()), 0);
    // A longer value, so that the script grows and room is made for it first.
    const std::string value(300, 'n');
    std::string newer = old;
    newer.replace(newer.find("start"), 5, value);

    int stops = 0;
    TracedRun whole = SaveKilledAtStop(path, value, -1, &stops);
    if (whole == TracedRun::NoTracing)
        GTEST_SKIP() << "system calls cannot be traced here";
    ASSERT_EQ(whole, TracedRun::Finished);
    ASSERT_EQ(readFile(path), newer);
    ASSERT_GT(stops, 20);

    // Every point between two system calls of the save, from its first to its last.
    for (int killAt = 0; killAt <= stops; ++killAt) {
        ResetInPlace(path, old);
        int made = 0;
        SaveKilledAtStop(path, value, killAt, &made);
        EXPECT_EQ(JudgeKilledInPlaceSave(path, {old, newer}), "") << "killed at stop " << killAt << " of " << stops;
        EXPECT_EQ(readFile(path + ".link"), readFile(path)) << "one file with two names still";
    }
}

TEST(ScriptDurability, AnInPlaceSaveKilledAtRandomMomentsLeavesAVersionOrOffersOne)
{
    TempDir dir;
    const std::string path = dir.write("board-env.sh", BigScript("start"));
    ASSERT_EQ(::link(path.c_str(), (path + ".link").c_str()), 0);
    const std::vector<std::string> versions = {BigScript("start"), BigScript("first"), BigScript("second-and-longer")};

    // The same moments every run; the check does not depend on when the kill came.
    std::mt19937 moments(29);
    std::uniform_int_distribution<int> microseconds(0, 80000);
    for (int attempt = 0; attempt < 40; ++attempt) {
        const int delay = microseconds(moments);
        pid_t child = testsupport::forkChild([&] {
            CVarsMap map;
            for (int i = 0;; ++i) {
                if (SetTarget(map, path, i % 2 ? "second-and-longer" : "first") != MAP_DONE)
                    return 1;
            }
        });
        ::usleep(static_cast<useconds_t>(delay));
        ::kill(child, SIGKILL);
        ASSERT_EQ(testsupport::waitChild(child), -SIGKILL) << "the writer stopped by itself";
        EXPECT_EQ(JudgeKilledInPlaceSave(path, versions), "") << "killed after " << delay << " us";
        // What the user does when offered the copy: finishes the save with it.
        if (!FindInterruptedSave(path).empty()) {
            std::string error;
            ASSERT_TRUE(FinishInterruptedSave(path, &error)) << error;
        }
        EXPECT_TRUE(FindInterruptedSave(path).empty());
    }
}

class FileSystemTest : public ::testing::Test {
protected:
    // Runs check in a child with a small tmpfs at mnt holding the kit's script; the check's
    // result, or kSkip when no tmpfs can be mounted here.
    int InChild(const std::function<int(const std::string& script)>& check)
    {
        std::string mnt = dir.file("mnt");
        std::filesystem::create_directory(mnt);
        pid_t child = testsupport::forkChild([&] {
            if (!MountSmallTmpfs(mnt))
                return kSkip;
            std::string script = mnt + "/board-env.sh";
            int fd = ::open(script.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || !WriteAll(fd, original) || ::close(fd) != 0)
                return 2;
            return check(script);
        });
        return testsupport::waitChild(child);
    }

    TempDir dir;
    const std::string original = readFile((testsupport::sourceDir() / "kit/panel/board-env.sh").string());
};

const std::string kCannotWrite = "Cannot write a file:\n";
const std::string kCannotOpen = "Cannot open a file:\n";

// In the child: a failed write must give 2, say which step failed (heading) with the system's
// text, and leave the script.
int ExpectFailedWrite(const std::string& script, const std::string& bytes, const std::string& heading,
                      const std::string& systemText)
{
    CVarsMap map;
    std::vector<CVariable> variables;
    if (map.ReadScript(script, variables) != MAP_DONE)
        return 10;
    for (CVariable& v : variables)
        v.SetValueFromVariant(std::string("changed value"));
    if (map.WriteScript(script, variables) != MAP_CANNOT_OPEN)
        return 11;
    if (map.errorText.rfind(heading + script + "\nError description: ", 0) != 0 ||
        map.errorText.find(systemText) == std::string::npos)
        return 12;
    if (readFile(script) != bytes)
        return 13;
    return 0;
}

TEST_F(FileSystemTest, AWriteToAFullFileSystemGivesTwoAndLeavesTheScript)
{
    int result = InChild([&](const std::string& script) {
        int fd = ::open((script + ".filler").c_str(), O_WRONLY | O_CREAT, 0644);
        std::string block(4096, 'x');
        while (WriteAll(fd, block)) {
        }
        ::close(fd);
        return ExpectFailedWrite(script, original, kCannotWrite, "No space left on device");
    });
    if (result == kSkip)
        GTEST_SKIP() << "no tmpfs can be mounted in a private namespace here";
    EXPECT_EQ(result, 0);
}

TEST_F(FileSystemTest, AWriteInPlaceToAFullFileSystemGivesTwoAndLeavesTheScript)
{
    int result = InChild([&](const std::string& script) {
        // With a second name the script is written in place, after a backup copy.
        if (::link(script.c_str(), (script + ".link").c_str()) != 0)
            return 20;
        int fd = ::open((script + ".filler").c_str(), O_WRONLY | O_CREAT, 0644);
        std::string block(4096, 'x');
        while (WriteAll(fd, block)) {
        }
        ::close(fd);
        int r = ExpectFailedWrite(script, original, kCannotWrite, "No space left on device");
        if (r == 0 && readFile(script + ".link") != original)
            return 21;
        return r;
    });
    if (result == kSkip)
        GTEST_SKIP() << "no tmpfs can be mounted in a private namespace here";
    EXPECT_EQ(result, 0);
}

TEST_F(FileSystemTest, AWriteToAReadOnlyFileSystemGivesTwoAndLeavesTheScript)
{
    std::string mnt = dir.file("mnt");
    int result = InChild([&](const std::string& script) {
        if (::mount("tmpfs", mnt.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return kSkip;
        // The script cannot even be opened for writing there.
        return ExpectFailedWrite(script, original, kCannotOpen, "Read-only file system");
    });
    if (result == kSkip)
        GTEST_SKIP() << "no read-only tmpfs can be mounted in a private namespace here";
    EXPECT_EQ(result, 0);
}

namespace {

constexpr rlim_t kFileSizeLimit = 4096;

struct FileSizeLimitCase {
    const char* name;
    std::string script; // the script as it stands before the save
    bool secondName;    // a hard link, so that the save writes in place after a copy
    std::string value;  // the new value of TARGET
};

const std::string kSmallScript = "#!/bin/sh\nexport TARGET=old\nexport OTHER=\"kept as it is\"\n";

const FileSizeLimitCase kFileSizeLimitCases[] = {
    {"replaced by a new copy that grows past the limit", kSmallScript, false, std::string(2 * kFileSizeLimit, 'v')},
    {"written in place past the limit", kSmallScript, true, std::string(2 * kFileSizeLimit, 'v')},
    {"in place where the copy of the new text is past the limit",
     kSmallScript + "# " + std::string(kFileSizeLimit - kSmallScript.size() - 3, 'c') + "\n", true, "new"},
};

class ScriptFileSizeLimit : public ::testing::TestWithParam<FileSizeLimitCase> {};

} // namespace

// Under "ulimit -f" a save that would write past the limit fails as a write, says so with the
// system's text, and leaves the script as it was with nothing beside it; the program goes on.
TEST_P(ScriptFileSizeLimit, ASavePastTheLimitFailsAsAWriteAndLeavesTheScript)
{
    const FileSizeLimitCase& c = GetParam();
    ASSERT_LE(c.script.size(), kFileSizeLimit);
    TempDir dir;
    const std::string path = dir.write("board-env.sh", c.script);
    const std::string link = path + ".link";
    if (c.secondName)
        std::filesystem::create_hard_link(path, link);
    const TempDir out; // where the child leaves its error text
    const std::string said = out.file("said.txt");
    pid_t child = testsupport::forkChild([&] {
        // The system's default, which ends the process, until the program's own start.
        ::signal(SIGXFSZ, SIG_DFL);
        platform::failWritesPastFileSizeLimit();
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t hard = limit.rlim_max;
        limit.rlim_cur = kFileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CVarsMap map;
        const int result = SetTarget(map, path, c.value);
        limit.rlim_cur = hard;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        testsupport::writeFile(said, map.errorText);
        return result;
    });
    ASSERT_EQ(testsupport::waitChild(child), MAP_CANNOT_OPEN) << "the limit ended the save, or it did not fail";
    EXPECT_EQ(readFile(said), kCannotWrite + path + "\nError description: File too large");
    EXPECT_EQ(readFile(path), c.script);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = c.secondName
                                                  ? std::vector<std::string>{"board-env.sh", "board-env.sh.link"}
                                                  : std::vector<std::string>{"board-env.sh"};
    EXPECT_EQ(left, expected) << "nothing is left beside the script";
}

INSTANTIATE_TEST_SUITE_P(Saves, ScriptFileSizeLimit, ::testing::ValuesIn(kFileSizeLimitCases),
                         testsupport::CaseName{});
