// Helpers shared by the test suites: a temporary folder that cleans up after itself,
// environment overrides that are undone, registry hives pointed at a temporary folder,
// running a function in a child process that a test can kill, and a gate that a child
// program waits at until the test lets it through.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <gtest/gtest.h>
#include <string_view>
#include <string>
#include <sys/types.h>

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Path of a name inside the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to a file inside the folder (creating sub-folders) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Sets (or, with nullopt, removes) an environment variable until the object goes.
class ScopedEnv {
public:
    ScopedEnv(std::string name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Points the machine, user and classes hives (and the machine's classes) at files in a temporary folder for the life
// of the object, so no test ever touches the developer's own settings.
class ScopedHives {
public:
    ScopedHives();
    const TempDir& dir() const { return dir_; }
    std::string machine() const { return dir_.file("machine.reg"); }
    std::string user() const { return dir_.file("user.reg"); }
    std::string classes() const { return dir_.file("classes.reg"); }
    // The machine's classes, read under the classes hive.
    std::string machineClasses() const { return dir_.file("machine-classes.reg"); }
    // Puts the kit's machine hive (kit/registry/machine.reg) in place of the machine hive;
    // the registry reads it at its next reload.
    void useKitMachineHive() const;

private:
    TempDir dir_;
    ScopedEnv machine_, user_, classes_, machineClasses_;
};

// Changes the current folder for the life of the object.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder);
    ~ScopedCurrentFolder();
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// The source tree and the build tree, as CTest hands them to every test.
std::filesystem::path sourceDir();
std::filesystem::path binaryDir();

// Success when every named program or library is in the build tree's bin/ folder. A test that
// needs one asserts it (ASSERT_TRUE(testsupport::builtInBin({"ide"}))): a product of this
// build that is missing is a broken build and fails the test; only what the machine lacks
// is a reason to skip.
::testing::AssertionResult builtInBin(std::initializer_list<std::string_view> names);

// Copies the files of the kit's example project kit/examples/<name> into a folder.
void copyKitExample(const std::string& name, const std::filesystem::path& folder);

// A table case's name as a test name: each character that is no letter or digit becomes "_".
std::string testName(std::string_view caseName);

// Names the tests of a table by the "name" field of their cases.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return testName(info.param.name);
    }
};

// Runs fn in a forked child and returns its pid; the child exits with fn's result.
pid_t forkChild(const std::function<int()>& fn);
// Waits for a child and returns its exit status, or -signal when a signal ended it.
int waitChild(pid_t pid);

// A FIFO that a child program waits at ("read line < gate") until the test lets it
// through, so that the child's wait ends on the test's event, never after a time. The test
// holds the FIFO open for reading and writing, so the child's open never blocks and the line
// is not lost when it comes before the child reads; when the gate goes, a child still waiting
// reads the end (or finds no FIFO) and goes on.
class Gate {
public:
    explicit Gate(std::string path);
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    const std::string& path() const { return path_; }
    // Lets the child through (the first call only).
    void release();
    bool released() const { return released_; }

private:
    std::string path_;
    int fd_ = -1;
    bool released_ = false;
};

} // namespace testsupport
