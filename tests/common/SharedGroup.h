// Files of one member of a shared group saved by another, for tests run as root: the two
// users and the group are ids that no account of the machine uses (the kernel needs no
// account to run a process as an id, and parallel suites adding accounts would race on the
// password file), the group's folder has the set-group-ID bit as such folders do, and the
// saver runs in a child process. A test that needs them skips when it cannot act as others.
#pragma once

#include "tests/common/TestSupport.h"

#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace testsupport {

class SharedGroup {
public:
    static constexpr uid_t kOwner = 47101;    // the file's owner
    static constexpr uid_t kSaver = 47102;    // another member of the group, who saves it
    static constexpr gid_t kGroup = 47100;    // the group both are in
    static constexpr gid_t kSaverOwn = 47103; // the saver's own group

    // Whether this process may hand files to other users and run children as them (root).
    static bool available();

    SharedGroup();
    // The group's folder (made on first use): owned by the owner, of the group, set-group-ID,
    // rwxrwsr-x; a closed one, r-xr-sr-x, takes no new files from the members.
    std::string folder(bool closed) const;
    // A file of the owner and the group in that folder, rw-rw-r-- unless mode says otherwise.
    std::string file(const std::string& name, const std::string& bytes, bool closedFolder = false,
                     mode_t mode = 0664) const;
    // The saver's home, where its cache folder is (HOME and XDG_CACHE_HOME of the saver).
    std::string saverHome() const { return home_; }
    std::string saverCache() const { return home_ + "/.cache"; }

    // In a child process: becomes the saver, with its home. False when the system refuses.
    bool becomeSaver() const;
    // Runs fn in a forked child as the saver; its exit status, -signal, or 100 when the child
    // could not become the saver.
    int runAsSaver(const std::function<int()>& fn) const;

private:
    TempDir dir_;
    std::string home_;
};

} // namespace testsupport
