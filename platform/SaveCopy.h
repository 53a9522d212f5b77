// The whole copy of the new text that a save written into the file itself (in place, see
// AtomicFile.h) makes before it touches the file, where the saver may write: beside the file,
// or in the user's cache folder when the file's folder is closed. A save cut off while it
// writes the file leaves that copy; the next open of the file offers to finish the save
// with it. Nothing else found at a copy's name is ever taken for one, offered or replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The real file a save of path writes: the file a symbolic link at the name leads to, else
// path itself.
std::string fileSavedAt(const std::string& path);

// The user's cache folder of the kit: $XDG_CACHE_HOME/tessaly (a relative value is ignored,
// as the XDG rules say), else ~/.cache/tessaly; "" when neither is known.
std::string userCacheFolder();

// Where the copy of a save of target stands: beside the file as ".<name>.tessaly-save", or in
// the user's cache folder as "<name>.<key of the file's full path>.tessaly-save" ("" when no
// cache folder is known).
std::string saveCopyBeside(const std::string& target);
std::string saveCopyInCache(const std::string& target);

// What a copy holds: the text, then one line that marks it as a save's copy, naming the file
// it was for and how many bytes above it are the text.
std::string saveCopyTrailer(const std::string& target, size_t textSize);
std::string saveCopyBytes(std::string_view text, const std::string& target);
// The text such bytes keep, when they are a copy made for a save of target; nullopt for
// anything else (another file's copy, one cut short, bytes without the mark).
std::optional<std::string> textOfSaveCopy(std::string_view bytes, const std::string& target);

// Something at a copy's name that no save of the file made (a link, a pipe, a folder, a file
// without the mark): what it is, in words ("a symbolic link to /x", "a file with 2 names").
struct ForeignSaveCopy {
    std::string name;
    std::string what;
};

// What a cut-off save of target left: the copy to offer ("" when none: no copy, or one a
// running save holds, or one that holds what the file holds already, which goes on the way),
// and what stands at a copy's name that no save made. Leftovers of saves killed before their
// copy was whole are removed on the way.
struct InterruptedSave {
    std::string copy;
    std::optional<ForeignSaveCopy> foreign;
};
InterruptedSave findInterruptedSave(const std::string& target);

// Writes the text of the copy a cut-off save left into the file, as a save writes it; the
// copy goes with it. False with *error (and *foreign, when that is what stood in the way)
// when the file keeps what it had.
bool finishInterruptedSave(const std::string& target, std::string* error,
                           std::optional<ForeignSaveCopy>* foreign = nullptr);

// Removes the copies of saves of target that no running save holds: the file has been
// written whole since.
void removeSaveCopies(const std::string& target);

// For AtomicFile. Gives the whole, synced copy at temp the name, where nothing stands or a
// copy of an earlier save that no running save holds (the newer text takes its place).
// False with errno set otherwise: EBUSY while another save holds that copy, EEXIST with
// *foreign when something no save made stands there.
bool placeSaveCopy(const std::string& temp, const std::string& name, const std::string& target,
                   std::optional<ForeignSaveCopy>* foreign);
// Removes the copy open at fd, but only while its name still leads to it.
void removeSaveCopy(int fd, const std::string& name);

} // namespace platform
