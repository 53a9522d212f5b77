/*
 * Backs the shared test helpers. RAII guards for a temporary folder, environment variables, hive
 * files and the current folder each undo their change in their destructor. Around them sit file
 * I/O, tree lookups, child-process handling and a FIFO gate. ScopedHives is built from TempDir and
 * ScopedEnv, so its members' declaration order matters.
 */
#include "tests/common/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fcntl.h>
#include <fnmatch.h>
#include <fstream>
#include <sstream>
#include <vector>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir()
{
    // mkdtemp fills the six X's in place, so it needs the string's writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaly-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Every call takes ec, so cleanup reports no exceptions; the walk stops at its first error.
    std::error_code ec;
    // Tests may leave read-only folders behind; make them writable so they can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    writeFile(p.string(), bytes);
    return p.string();
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name))
{
    // The old value is copied before setenv, since getenv's pointer may not outlive a change; an
    // unset variable leaves old_ empty, and the destructor turns that back into an unset.
    if (const char* v = std::getenv(name_.c_str()))
        old_ = v;
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv()
{
    if (old_)
        setenv(name_.c_str(), old_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

// dir_ is declared before the four ScopedEnv members, so it exists when their values are built.
// Members go in reverse order, so the variables are restored before the folder is removed.
ScopedHives::ScopedHives()
    : machine_("TESSALY_MACHINE_HIVE", dir_.file("machine.reg")),
      user_("TESSALY_USER_HIVE", dir_.file("user.reg")),
      classes_("TESSALY_CLASSES_HIVE", dir_.file("classes.reg")),
      machineClasses_("TESSALY_MACHINE_CLASSES_HIVE", dir_.file("machine-classes.reg"))
{
}

// old_ is taken before the change; if the change throws because the folder is missing, no object
// exists and nothing is undone.
ScopedCurrentFolder::ScopedCurrentFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path())
{
    std::filesystem::current_path(folder);
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
}

void ScopedHives::useKitMachineHive() const
{
    writeFile(machine(), readFile((sourceDir() / "kit/registry/machine.reg").string()));
}

void copyKitExample(const std::string& name, const std::filesystem::path& folder)
{
    // Not what a build of the example in the kit (the README's first command) left there:
    // the example's .gitignore names those products, and they must not leak into a test.
    namespace fs = std::filesystem;
    const fs::path from = sourceDir() / "kit/examples" / name;
    std::vector<std::string> products;
    // Each non-blank line not starting with '#' is taken as a glob; a missing .gitignore reads as
    // empty and skips nothing.
    std::istringstream ignore(readFile((from / ".gitignore").string()));
    for (std::string line; std::getline(ignore, line);)
        if (!line.empty() && line[0] != '#')
            products.push_back(line);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string leaf = entry.path().filename().string();
        // fnmatch matches the leaf name only, so "*.o" skips "main.o"; only regular files at the
        // example's top level are copied, never sub-folders.
        bool product = std::any_of(products.begin(), products.end(),
                                   [&](const std::string& p) { return fnmatch(p.c_str(), leaf.c_str(), 0) == 0; });
        if (entry.is_regular_file() && !product)
            fs::copy_file(entry.path(), folder / leaf, fs::copy_options::overwrite_existing);
    }
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

static std::filesystem::path envPath(const char* name, const char* fallback)
{
    const char* v = std::getenv(name);
    // A set variable wins even when it is empty.
    return v ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

std::filesystem::path sourceDir() { return envPath("TESSALY_SOURCE_DIR", TESSALY_SOURCE_DIR_DEFAULT); }
std::filesystem::path binaryDir() { return envPath("TESSALY_BINARY_DIR", TESSALY_BINARY_DIR_DEFAULT); }

::testing::AssertionResult builtInBin(std::initializer_list<std::string_view> names)
{
    for (std::string_view name : names) {
        const std::filesystem::path path = binaryDir() / "bin" / name;
        if (!std::filesystem::exists(path))
            return ::testing::AssertionFailure() << path.string() << ", which this build makes, is missing";
    }
    return ::testing::AssertionSuccess();
}

std::string testName(std::string_view caseName)
{
    std::string name;
    // The cast keeps isalnum defined for bytes above 127; "led on/off" becomes "led_on_off".
    for (char ch : caseName)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

pid_t forkChild(const std::function<int()>& fn)
{
    pid_t pid = fork();
    // _exit skips atexit handlers and the flush of stdio buffers copied from the parent; only fn's
    // low eight bits survive, so 256 reads back as 0.
    if (pid == 0)
        _exit(fn());
    return pid;
}

int waitChild(pid_t pid)
{
    int status = 0;
    // -1000 lies below any negated signal number, so it cannot be mistaken for one.
    if (waitpid(pid, &status, 0) < 0)
        return -1000;
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

Gate::Gate(std::string path) : path_(std::move(path))
{
    if (mkfifo(path_.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed: " + path_);
    // O_CLOEXEC keeps a child that execs from inheriting this write end, which would keep its read
    // from ever seeing end of file.
    fd_ = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error("cannot open the FIFO " + path_);
}

Gate::~Gate()
{
    // Gone first, so a child that has not opened it yet finds no FIFO rather than one that
    // blocks its open for ever; one that has reads the end once the test's side closes.
    unlink(path_.c_str());
    if (fd_ >= 0)
        close(fd_);
}

void Gate::release()
{
    if (released_)
        return;
    // Set before writing, so a failed write is reported once and never retried.
    released_ = true;
    const char line[] = "go\n";
    // sizeof line is 4 with the NUL, so the 3 bytes "go\n" are written.
    if (write(fd_, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1))
        ADD_FAILURE() << "the gate " << path_ << " took no line";
}

} // namespace testsupport
