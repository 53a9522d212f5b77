/*
 * Builds files and folders owned by fixed numeric user and group ids inside a test's temporary
 * folder. It also runs code in a forked child that takes on the saver's ids. The constructor makes
 * the saver's home, folder() creates the shared folder on first use, and file() writes into it.
 * runAsSaver forks, so the change of ids never reaches the test process.
 */
#include "tests/common/SharedGroup.h"

#include <cstdlib>
#include <filesystem>
#include <grp.h>
#include <unistd.h>

namespace testsupport {

bool SharedGroup::available() { return ::geteuid() == 0; }

SharedGroup::SharedGroup() : home_(dir_.file("saver-home"))
{
    // Every user may pass through the test's folder to the group's.
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::all & ~std::filesystem::perms::others_write &
                                                  ~std::filesystem::perms::group_write);
    std::filesystem::create_directories(home_);
    if (available())
        (void)::chown(home_.c_str(), kSaver, kSaverOwn);
}

std::string SharedGroup::folder(bool closed) const
{
    const std::string path = dir_.file(closed ? "closed-team" : "team");
    if (!std::filesystem::exists(path)) {
        std::filesystem::create_directory(path);
        (void)::chown(path.c_str(), kOwner, kGroup);
        (void)::chmod(path.c_str(), closed ? 02555 : 02775);
    }
    return path;
}

std::string SharedGroup::file(const std::string& name, const std::string& bytes, bool closedFolder, mode_t mode) const
{
    const std::string path = folder(closedFolder) + "/" + name;
    writeFile(path, bytes);
    (void)::chown(path.c_str(), kOwner, kGroup);
    (void)::chmod(path.c_str(), mode);
    return path;
}

bool SharedGroup::becomeSaver() const
{
    const gid_t groups[] = {kSaverOwn, kGroup};
    // setgroups and setgid must come before setuid, because once root is given up the system
    // refuses them.
    if (::setgroups(2, groups) != 0 || ::setgid(kSaverOwn) != 0 || ::setuid(kSaver) != 0)
        return false;
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", saverCache().c_str(), 1);
    return true;
}

int SharedGroup::runAsSaver(const std::function<int()>& fn) const
{
    return waitChild(forkChild([&] { return becomeSaver() ? fn() : 100; }));
}

} // namespace testsupport
