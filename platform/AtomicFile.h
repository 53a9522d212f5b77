// Writes a file so that, whatever happens (a full disk, a crash, a kill), the target is the
// old file whole, the new one whole, or (for a save written in place) the old or a partly
// written file with a whole copy of the new text standing where the saver may write, which
// the next open of the file offers (SaveCopy.h).
//
// The new bytes go to a temporary file ".<name>.XXXXXX" beside the target, locked (flock) from
// the moment it exists until it has been renamed. A save killed before its rename leaves it
// behind; the next save of the same target removes every such file whose lock nobody holds,
// so leftovers of killed saves never pile up, while a save still running in another program
// keeps its own.
//
// A save of a user's file (Keep::SameFile) renames the new file over the old one only where
// the result is the same file as before: the same owner, group and permissions, and no other
// name (hard link) that a rename would leave with the old text. Where the new file cannot be
// given those, or cannot be made in the folder at all, the text is written into the file
// itself: first whole into the copy (beside the file, or in the user's cache folder when the
// file's folder is closed), synced, then into the file, and the copy goes once the file is
// synced.
#pragma once

#include "platform/SaveCopy.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

class AtomicFile {
public:
    // What stands at the target's name after the save.
    enum class Keep {
        SameFile, // the file that was there, with its owner, group, permissions and names (a user's file)
        NewFile,  // a new file at the name, whatever the old one was (what a build or a tool makes)
    };
    // How commit puts the new file in place.
    enum class Replace {
        Any,          // over the target, or as a new file where none stands
        ExistingOnly, // only over a target that still stands: one deleted meanwhile is not made anew
    };

    AtomicFile(std::string target, Keep keep);
    ~AtomicFile(); // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Removes what killed saves of the target left, then makes the file the new bytes go to:
    // the temporary file beside the target (with its permissions, and its owner and group
    // as far as this process may give them), or, for a save in place, the file that becomes
    // the copy of the new text. False (with error()) when it cannot.
    bool open();
    // After open: whether commit writes the text into the file itself.
    bool inPlace() const { return targetFd_ >= 0; }
    // Appends bytes (buffered). False once any write has failed; later calls do nothing.
    bool write(std::string_view bytes);
    // Flushes and syncs the new bytes and puts them in place: renames the temporary file over
    // the target, or writes the synced copy's text into the file and removes the copy.
    // False (with error()) on any failure; the target then keeps its old bytes (for a save in
    // place, the copy stays only when even they could not be put back) and the temporary
    // file is gone.
    bool commit(Replace how = Replace::Any);

    const std::string& target() const { return target_; }
    // What went wrong first, as "<path>: <system text>"; empty while all is well.
    const std::string& error() const { return error_; }
    // The system's text alone of that failure ("File too large"), or what stands in the
    // copy's way; empty while all is well.
    const std::string& cause() const { return cause_; }
    // What the save found at the copy's name that no save made, when that stopped it.
    const std::optional<ForeignSaveCopy>& foreignCopy() const { return foreign_; }

private:
    bool fail(const std::string& what, int err);
    int createTemporary(const std::string& beside);
    bool giveSameFile(const struct stat& target);
    void keepOwner(const struct stat& target);
    bool openInPlace();
    bool flushBuffer();
    bool renameInPlace(Replace how);
    bool placeCopy();
    bool writeIntoTarget(size_t size);
    void discard();

    std::string target_;
    Keep keep_;
    std::string temp_;
    std::string copy_; // for a save in place: the name the copy takes once it is whole
    std::string buffer_;
    std::string error_;
    std::string cause_;
    std::optional<ForeignSaveCopy> foreign_;
    int fd_ = -1;
    int targetFd_ = -1; // for a save in place: the target, open for writing
    size_t written_ = 0;
    mode_t mode_ = 0; // the permissions the new file gets
};

// Removes the temporary files ".<name>.XXXXXX" that killed saves of the target left beside it
// (those no running save holds locked). For writers that make such files themselves.
void removeSaveLeftovers(const std::string& target);

// The permission bits of a new file of the user's: what the process's umask leaves of
// rw-rw-rw-. The umask is read, never set (setting it, even briefly, would give files that
// other threads make meanwhile the wrong permissions).
mode_t newFileMode();

// Writes bytes to target through an AtomicFile. False with *error set on failure.
bool writeFileAtomically(const std::string& target, std::string_view bytes, AtomicFile::Keep keep,
                         std::string* error = nullptr);

} // namespace platform
