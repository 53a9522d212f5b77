// The script survives what can go wrong while it is written: a kill in the middle of a
// write, a full file system, a read-only one.
#include "panel/CVarsMap.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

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

// In the child: a failed write must give 2 with the system's text and leave the script.
int ExpectFailedWrite(const std::string& script, const std::string& bytes, const std::string& systemText)
{
    CVarsMap map;
    std::vector<CVariable> variables;
    if (map.ReadScript(script, variables) != MAP_DONE)
        return 10;
    for (CVariable& v : variables)
        v.SetValueFromVariant(std::string("changed value"));
    if (map.WriteScript(script, variables) != MAP_CANNOT_OPEN)
        return 11;
    if (map.errorText.rfind("Cannot open a file:\n" + script + "\nError description: ", 0) != 0 ||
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
        return ExpectFailedWrite(script, original, "No space left on device");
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
        int r = ExpectFailedWrite(script, original, "No space left on device");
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
        return ExpectFailedWrite(script, original, "Read-only file system");
    });
    if (result == kSkip)
        GTEST_SKIP() << "no read-only tmpfs can be mounted in a private namespace here";
    EXPECT_EQ(result, 0);
}
