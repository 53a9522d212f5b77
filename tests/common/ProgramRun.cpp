/*
 * Starts a program with posix_spawn in an environment built from this process's own, waits for it
 * to end, and collects what it wrote. Standard output and error go to two files in a temporary
 * folder, which are read back only after the child has ended. Standard input is /dev/null.
 * runProgram only resolves a name under the build tree's bin folder and hands the rest to
 * runProgramAt.
 */
#include "tests/common/ProgramRun.h"

#include "tests/common/TestSupport.h"

#include <algorithm>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// Matches only whole names: "DISPLAYX=1" is not DISPLAY, because the character right after the
// name must be '='.
bool named(const std::string& entry, const std::vector<std::string>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=';
    });
}

} // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& unset, const std::vector<std::string>& set)
{
    return runProgramAt(binaryDir() / "bin" / program, arguments, unset, set);
}

ProgramRun runProgramAt(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& unset, const std::vector<std::string>& set)
{
    const std::string path = program.string();
    // Each variable in set is also removed from the inherited entries, so "DISPLAY=:5" replaces
    // the inherited DISPLAY instead of adding a second one.
    std::vector<std::string> names = unset;
    for (const std::string& entry : set)
        names.push_back(entry.substr(0, entry.find('=')));
    // The entries of set come first, followed by the inherited ones that are kept.
    std::vector<std::string> environment = set;
    for (char** e = environ; *e; ++e)
        if (!named(*e, names))
            environment.emplace_back(*e);

    TempDir dir;
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // argv[0] is the full path the program is started from.
    std::vector<char*> argv{const_cast<char*>(path.c_str())}, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& v : environment)
        envp.push_back(const_cast<char*>(v.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    // Status -1000, with the reason in err, marks a program that never started; then no output
    // files are read.
    if (spawned != 0)
        return ProgramRun{-1000, "", "cannot start " + path};
    ProgramRun run;
    run.status = waitChild(pid);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

const std::vector<std::string>& displayVariables()
{
    static const std::vector<std::string> names = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"};
    return names;
}

} // namespace testsupport
