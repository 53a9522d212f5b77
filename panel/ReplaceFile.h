// Writes new contents into a file that exists, keeping what makes it that file: its owner,
// group and permissions, and, for a file with several names (hard links), its identity. Each
// write is whole or not at all; a file deleted meanwhile is never made anew.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brevik {

// A file with one name is replaced by a complete new copy (same owner, group, permissions)
// in one rename (through a symbolic link, the file it names; the link stays). A file with several names, or one whose owner this process cannot give a new
// copy, is written in place, and only after a whole copy of its old bytes, synced, stands
// beside it as ".<name>.brevik-backup"; the copy is made as a new file under a name where
// nothing stood, goes once the new bytes are synced, and puts the old bytes back when the
// write fails. A write killed in the middle leaves that whole copy (see
// FindInterruptedSaveBackup); a copy killed while it was being made never takes that name
// and goes with the next save or look. Anything else at that name (a link, a pipe, a folder,
// a file the save did not make) is left alone and stops an in-place write. False with *error
// set to the reason when nothing was changed; *cannotOpen (when given) then tells whether the
// file itself could not be opened for writing, or a write (or what a write needs) failed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes, std::string* error,
                         bool* cannotOpen = nullptr);

// The name of the whole copy an in-place write makes of the file before it writes.
std::string InterruptedSaveBackupPath(const std::string& path);

// What that copy holds: the old bytes, then a line that marks it as made by a save (and says
// how many bytes it keeps), so that nothing else found at its name is ever taken for it.
std::string SaveBackupBytes(std::string_view old);
// The old bytes such a copy keeps; nothing when the bytes are not such a copy.
std::optional<std::string> OldBytesOfSaveBackup(std::string_view copy);

// The whole copy of the file that an in-place write cut off by a kill or a crash left
// behind, or "" when there is none (or a save running now holds it). Partial copies of
// killed saves are removed on the way, and so is a copy that holds what the file holds.
// While the copy is there the file may be partly written; the copy goes with the file's next
// successful write. Something at that name that no save made is never offered: *notOurs
// (when given) gets a text that names it.
std::string FindInterruptedSaveBackup(const std::string& path, std::string* notOurs = nullptr);

// Puts the bytes that copy keeps back into the file, as a save writes them; the copy is gone
// afterwards. False with *error set when the file keeps what it had (the copy stays).
bool RestoreInterruptedSaveBackup(const std::string& path, std::string* error);

} // namespace brevik
