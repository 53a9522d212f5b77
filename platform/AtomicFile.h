// Writes a file so that, whatever happens (a full disk, a crash, a kill), the target is
// either the old file or the new one, whole: the bytes go to a temporary file in the same
// folder, which takes the target's permissions, owner and group (as far as this process may
// give them) and is renamed over it only when every write, the flush and the close succeeded.
//
// The temporary file is ".<name>.XXXXXX" beside the target, locked (flock) from the moment it
// exists until it has been renamed. A save killed before its rename leaves it behind; the next
// save of the same target removes every such file whose lock nobody holds, so leftovers of
// killed saves never pile up, while a save still running in another program keeps its own.
#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

namespace platform {

class AtomicFile {
public:
    // How commit puts the new file in place.
    enum class Replace {
        Any,          // over the target, or as a new file where none stands
        ExistingOnly, // only over a target that still stands: one deleted meanwhile is not made anew
    };

    explicit AtomicFile(std::string target);
    ~AtomicFile(); // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Removes what killed saves of the target left, then creates the temporary file beside
    // it, with the target's permissions, and its owner and group where this process may give
    // them (root any; another user a group of their own), else the saver's as for a new file.
    // False (with error()) when it cannot.
    bool open();
    // After open: whether the new file has the owner and group of the file it replaces (true
    // when there is none).
    bool ownerKept() const { return ownerKept_; }
    // Appends bytes (buffered). False once any write has failed; later calls do nothing.
    bool write(std::string_view bytes);
    // Flushes, syncs and closes the temporary file and renames it over the target.
    // False (with error()) on any failure; the target is then untouched and the temporary
    // file gone.
    bool commit(Replace how = Replace::Any);

    const std::string& target() const { return target_; }
    // What went wrong first, as "<path>: <system text>"; empty while all is well.
    const std::string& error() const { return error_; }
    // The system's text alone of that failure ("File too large"); empty while all is well.
    const std::string& cause() const { return cause_; }

private:
    bool fail(const std::string& what, int err);
    bool createTemporary();
    void keepOwner(const struct stat& target);
    bool putInPlace(Replace how);
    bool flushBuffer();
    void discard();

    std::string target_;
    std::string temp_;
    std::string buffer_;
    std::string error_;
    std::string cause_;
    int fd_ = -1;
    bool ownerKept_ = true;
};

// Removes the temporary files ".<name>.XXXXXX" that killed saves of the target left beside it
// (those no running save holds locked). For writers that make such files themselves.
void removeSaveLeftovers(const std::string& target);

// Writes bytes to target through an AtomicFile. False with *error set on failure.
bool writeFileAtomically(const std::string& target, std::string_view bytes, std::string* error = nullptr);

} // namespace platform
