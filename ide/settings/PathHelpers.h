// Free functions on file paths and delimited texts used all over `ide`: existence tests,
// creating a folder path, the relative path under which a project stores its sources and the
// way back to a full path, splitting a path, finding files recursively, splitting delimited
// lists, and the text of a result code. Paths use "/"; names compare exactly.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ide {

// A folder that exists. "/" always does; one trailing "/" is ignored.
bool IsExistingFolder(const std::string& path);
// A regular file that exists. The name part may be a mask ("*.c", "main.?"), matched
// without regard to case; the path is then an existing file when any entry of the folder
// that matches is a regular file.
bool IsExistingFile(const std::string& path);
// False when either is empty or the folder does not exist; else IsExistingFile(folder/name).
bool IsExistingFileInFolder(const std::string& folder, const std::string& fileName);

// Creates the folder and every missing folder above it: 0, 1141 (empty path) or 1142 (the
// folder does not exist afterwards).
int CreateFolderPath(const std::string& path);

bool GetFileModifiedTime(const std::string& path, std::filesystem::file_time_type& time);

// The path from the base folder to the target: "." for the same folder, "src", "..",
// "../other/src". Case is kept; either folder may be "/". A target that is not absolute
// (or a base that is not) comes back unchanged.
std::string MakeRelativePath(const std::string& baseFolder, const std::string& targetFolder);
// The way back from a stored relative path: an absolute path stays as it is; otherwise
// folder/path in its full, normalised form ("." and ".." folded).
std::string CombinePath(const std::string& folder, const std::string& path);

// The path as a program started in the folder opens it: a full path as it stands, else the
// path after the folder; only its "." steps are dropped, no ".." is folded (a ".." after a
// link steps up from where the link leads, so only RealPath may work it out).
std::string PathFromFolder(const std::string& folder, const std::string& path);
// Where a path really leads, worked out as the system does when a program opens it to write:
// every link followed in turn, a ".." stepping up from where the links before it led, and a
// last name that is a link to nothing yet followed to the file that opening would make. Only
// for judging where a file lies; the paths the user sees and the project stores stay as they
// are.
std::string RealPath(const std::string& path);
// Whether a file lies in the folder or below it, judged on both real paths: a file reached
// through a link in the folder that leads out of it lies outside.
bool LiesInFolder(const std::string& file, const std::string& folder);

// "/a/b.c" -> "/a/", "b.c" -> "".
std::string GetFileFolder(const std::string& path);
// "/a/b.c" -> "b.c".
std::string GetFileNameWithExt(const std::string& path);
// "/a/b.c" -> "b".
std::string GetFileBaseName(const std::string& path);
// "/a/b.c" -> "c": the text after the last dot of the file name; "" when the name holds no
// dot ("/a/b", "/a.d/b") or ends with it ("/a/b.").
std::string GetFileExtension(const std::string& path);
// Appends the folder (with its trailing "/") to folder; replaces name and extension (with
// its dot) only by parts that are not empty.
void SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension);

// Appends the full path of every file of the folder that matches the mask, then does the
// same for each sub-folder (depth first, after the folder's own files). Names are taken in
// sorted order; links to folders are not followed.
void FindFilesRecursive(std::vector<std::string>& list, const std::string& folder, const std::string& pattern);

// "a,,b" -> a, "", b; "a,b," -> a, b; ",a" -> "", a; "" -> nothing.
std::vector<std::string> SplitText(const std::string& text, char delimiter);
// A piece of the list, trimmed at both ends, equals the value without regard to case.
bool IsInDelimitedList(const std::string& value, char delimiter, const std::string& text);

// The text of a result code: string resource code + 39000, empty when there is none.
std::string GetErrorText(int resultCode);

// The folder above the program's folder, then "/" and part when part is not empty:
// ("/x/bin", "tables") -> "/x/tables".
std::string GetProgramSubfolder(const std::string& programFolder, const std::string& part);

} // namespace ide
