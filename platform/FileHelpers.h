// Files and folders as the system asks about them: what an entry is, full paths, finding
// files by mask, copying and moving. Built on std::filesystem and POSIX; paths are native
// ("/" separated, case-sensitive).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

namespace platform {

enum class FileKind { File, Folder, Other };

// What the system calls a file's attributes. A link is described by what it points to.
struct FileInfo {
    FileKind kind = FileKind::Other;
    bool readOnly = false; // no write permission for anyone
    bool hidden = false;   // the name begins with "."
    uint64_t size = 0;
    std::filesystem::file_time_type modified {};
};

// nullopt when nothing of that path exists (or it cannot be asked about).
std::optional<FileInfo> fileInfo(const std::string& path);
// What an entry of this mode (st_mode as stat or lstat gives it) is when it is no regular
// file, for a message that refuses it: "a symbolic link", "a folder", "a named pipe (FIFO)",
// "a character device", "a block device", "a socket", else "no regular file".
const char* nonFileKindName(mode_t mode);
// The message of a file that could not be written, with the system's text of the cause:
// "Cannot write a file:\n<path>\nError description: <cause>".
std::string cannotWriteFileText(const std::string& path, const std::string& cause);
// Where the symbolic link that stands at the name itself leads, for a message that refuses to
// write through it: the link's own text, taken from the link's folder when it is relative and
// folded on the text (fullPath). nullopt when no link stands at the name (a link among the
// folders before it does not count).
std::optional<std::string> symbolicLinkTarget(const std::string& path);
// The status (as lstat gives it) of the regular file that stands at the name itself, a link
// at it not followed, when that file has other names too (a hard link), for a message that
// refuses to write into it: what a program writes through the name, every other name shows.
// nullopt for a file of one name, anything else, or nothing.
std::optional<struct stat> fileWithOtherNames(const std::string& path);
// Opens a regular file (flags as for open, without O_CREAT), and nothing else: a FIFO, a
// device or a socket is refused (EINVAL), as is a folder (EISDIR), without waiting on it or
// opening it when it stands there already, and after the open when it took the file's place
// meanwhile. When it refuses such an entry, *refusedKind (if given) names it as
// nonFileKindName does, for a message; it is left alone on other failures. The descriptor,
// which the caller closes, or -1 with errno set.
int openRegularFile(const std::string& path, int flags, const char** refusedKind = nullptr);
// openRegularFile for reading.
int openFileForReading(const std::string& path, const char** refusedKind = nullptr);
// The bytes of a regular file opened by openFileForReading, at most limit of them from its
// start; nullopt with errno set (and *refusedKind as there) when it cannot be opened or read.
std::optional<std::string> readRegularFile(const std::string& path, const char** refusedKind = nullptr,
                                           std::size_t limit = SIZE_MAX);
// The whole bytes of an open regular file, read from its start without moving its offset;
// nullopt with errno set when it cannot be read.
std::optional<std::string> readOpenFile(int fd);
bool isFolder(const std::string& path);
bool isFile(const std::string& path); // a regular file
// Clears the read-only state (gives the owner write permission) or sets it (takes every
// write permission away). False when the permissions cannot be changed.
bool setReadOnly(const std::string& path, bool readOnly);

// The user's home folder: $HOME, else the home of the user's entry in the password file;
// empty when neither names one.
std::string homeFolder();

// The absolute, normalised form of a path, worked out on the text alone (links on disk are
// not followed): relative paths start at base (the current folder when base is empty),
// "." and ".." steps are folded, a trailing "/" is dropped except for "/" itself.
// "" gives "".
std::string fullPath(std::string_view path, std::string_view base = {});

// True when the name matches the mask: "*" any run of characters, "?" one character, other
// characters without regard to case; "*.*" matches every name, with or without a dot.
bool matchesMask(std::string_view name, std::string_view mask);

struct FolderEntry {
    std::string name;
    std::string path; // folder + "/" + name
    FileKind kind = FileKind::Other;
    bool hidden = false;
    bool link = false; // a symbolic link (kind tells what it points to)
};

// The entries of a folder whose names match the mask (every entry for "*"), "." and ".."
// excepted, sorted by name. Empty when the folder cannot be read.
std::vector<FolderEntry> listFolder(const std::string& folder, std::string_view mask = "*");
// Full paths of the files (not folders) of a folder whose names match the mask, by name.
std::vector<std::string> findFiles(const std::string& folder, std::string_view mask);
// As findFiles, then the same in every sub-folder in name order, depth first. Links to
// folders are not followed, so a link cycle cannot trap the walk.
std::vector<std::string> findFilesRecursive(const std::string& folder, std::string_view mask);

// Copies a file's bytes and permissions. The target is replaced whole or not at all.
// 0, EEXIST when the target exists and overwrite is false, else the errno of the failure.
int copyFile(const std::string& from, const std::string& to, bool overwrite);
// Moves (renames) a file, across file systems by copy and delete. 0, EEXIST when the target
// exists and replace is false, else the errno of the failure.
int moveFile(const std::string& from, const std::string& to, bool replace);
// Makes a name just made, renamed or removed in the folder of path survive a power cut (the
// folder's own entries synced; a name without a folder is in the current one). Best effort.
void syncFolderOf(const std::string& path);

} // namespace platform
