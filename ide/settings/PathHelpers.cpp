/*
 * Path and text helpers working on "/"-separated strings. The private helpers joinFolder,
 * components and splitParts do the plain text work, which the public functions build on. The
 * filesystem-facing functions use std::filesystem with error codes, so they answer false, empty or
 * a result code instead of throwing. RealPath follows links itself before asking weakly_canonical,
 * and LiesInFolder compares two such real paths. GetErrorText maps a result code to its string
 * resource.
 */
#include "ide/settings/PathHelpers.h"

#include "ide/settings/IdeStrings.h"
#include "ide/settings/ResultCodes.h"
#include "platform/FileHelpers.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <system_error>

namespace ide {

namespace fs = std::filesystem;

namespace {

std::string joinFolder(const std::string& folder, const std::string& name)
{
    // Adds no "/" after an empty folder or one ending in "/": ("", "a.c") stays "a.c" and ("/",
    // "a") gives "/a".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The names of a path's folders, empty names (doubled or trailing "/") left out.
std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string::npos)
            end = path.size();
        // Skips empty names, so "/a//b/" gives a and b.
        if (end > pos)
            parts.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

// Folder part (with its trailing "/"), name and extension (from the last dot of the name).
struct PathParts {
    std::string folder, name, extension;
};

PathParts splitParts(const std::string& path)
{
    PathParts parts;
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    parts.folder = path.substr(0, nameStart);
    std::string file = path.substr(nameStart);
    // Only the last dot of the file name counts, so "x.tar.gz" splits into "x.tar" and ".gz",
    // ".rc" gives an empty name, and a dot in a folder name is never seen.
    std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        parts.name = file;
    } else {
        parts.name = file.substr(0, dot);
        parts.extension = file.substr(dot);
    }
    return parts;
}

} // namespace

bool IsExistingFolder(const std::string& path)
{
    if (path.empty())
        return false;
    return path == "/" || platform::isFolder(path);
}

bool IsExistingFile(const std::string& path)
{
    if (path.empty())
        return false;
    PathParts parts = splitParts(path);
    std::string mask = parts.name + parts.extension;
    // Without '*' or '?' this is a plain file test; otherwise the folder part, or "." when there
    // is none, is searched for the mask.
    if (mask.find_first_of("*?") == std::string::npos)
        return platform::isFile(path);
    return !platform::findFiles(parts.folder.empty() ? "." : parts.folder, mask).empty();
}

bool IsExistingFileInFolder(const std::string& folder, const std::string& fileName)
{
    if (folder.empty() || fileName.empty() || !IsExistingFolder(folder))
        return false;
    return IsExistingFile(joinFolder(folder, fileName));
}

int CreateFolderPath(const std::string& path)
{
    if (path.empty())
        return kPathEmpty;
    if (IsExistingFolder(path))
        return 0;
    std::error_code ec;
    // Success is judged by re-checking existence, so a folder that exists afterwards counts as
    // created whatever create_directories reported.
    fs::create_directories(path, ec); // a failure shows in the check below
    return IsExistingFolder(path) ? 0 : kPathNotCreated;
}

bool GetFileModifiedTime(const std::string& path, fs::file_time_type& time)
{
    std::error_code ec;
    auto t = fs::last_write_time(path, ec);
    if (ec)
        return false;
    time = t;
    return true;
}

std::string MakeRelativePath(const std::string& baseFolder, const std::string& targetFolder)
{
    if (baseFolder.empty() || targetFolder.empty() || baseFolder[0] != '/' || targetFolder[0] != '/')
        return targetFolder;
    std::vector<std::string> base = components(baseFolder);
    std::vector<std::string> target = components(targetFolder);
    // Leading names the two share are skipped. Each remaining base name adds "..", then each
    // remaining target name is appended. Example: base /p/a/b and target /p/c share p, giving
    // "../.." and then "../../c".
    auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    std::string result;
    for (auto it = b; it != base.end(); ++it)
        result += result.empty() ? ".." : "/..";
    for (auto it = t; it != target.end(); ++it) {
        if (!result.empty())
            result += '/';
        result += *it;
    }
    // Equal folders leave the result empty, hence ".".
    return result.empty() ? "." : result;
}

std::string CombinePath(const std::string& folder, const std::string& path)
{
    // A full path stays where it points, in its resolved form, so that "." and ".." steps in a
    // stored path cannot make two names for one source.
    if (!path.empty() && path[0] == '/')
        return platform::fullPath(path);
    return platform::fullPath(joinFolder(folder, path));
}

std::string PathFromFolder(const std::string& folder, const std::string& path)
{
    const fs::path joined = !path.empty() && path[0] == '/' ? path : joinFolder(folder, path);
    fs::path out;
    // Iterating a path yields its root and its steps. "." steps and the empty step a trailing "/"
    // makes are dropped, and ".." is kept: "/a/./b/../c" becomes "/a/b/../c".
    for (const fs::path& step : joined)
        if (!step.empty() && step != ".")
            out /= step;
    // When nothing is left, as for an empty folder with path ".", the joined text comes back as it
    // is.
    return out.empty() ? joined.string() : out.string();
}

std::string RealPath(const std::string& path)
{
    if (path.empty())
        return {};
    // Not folded on the text first: "link/.." is where the link leads, one step up.
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    if (ec)
        return platform::fullPath(path);
    // As many links as the system follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop) {
        // Stops at the first name that is no link, or whose link leads to something that exists;
        // only a dangling last link is followed by hand, and weakly_canonical resolves the rest.
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || fs::exists(fs::status(at, ec)))
            break;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec)
            break;
        // A relative link target is read from the link's own folder.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    const fs::path real = fs::weakly_canonical(at, ec);
    if (ec)
        return platform::fullPath(path);
    std::string out = real.string();
    // Trailing "/" are dropped except for the root itself, so both sides of LiesInFolder have the
    // same form.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

bool LiesInFolder(const std::string& file, const std::string& folder)
{
    const fs::path relative = fs::path(RealPath(file)).lexically_relative(RealPath(folder));
    // Inside only when the relative path neither begins with ".." nor is "." (the folder itself)
    // nor is empty, which lexically_relative returns for paths on different roots.
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

std::string GetFileFolder(const std::string& path)
{
    return splitParts(path).folder;
}

std::string GetFileNameWithExt(const std::string& path)
{
    PathParts parts = splitParts(path);
    return parts.name + parts.extension;
}

std::string GetFileBaseName(const std::string& path)
{
    return splitParts(path).name;
}

std::string GetFileExtension(const std::string& path)
{
    const std::string extension = splitParts(path).extension;
    // Drops the dot that splitParts keeps with the extension.
    return extension.empty() ? extension : extension.substr(1);
}

void SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension)
{
    PathParts parts = splitParts(path);
    // The folder is appended, not assigned, so a prefix the caller put there stays; name and
    // extension keep their old values when the path has none.
    folder += parts.folder;
    if (!parts.name.empty())
        name = parts.name;
    if (!parts.extension.empty())
        extension = parts.extension;
}

void FindFilesRecursive(std::vector<std::string>& list, const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> found = platform::findFilesRecursive(folder, pattern);
    list.insert(list.end(), found.begin(), found.end());
}

std::vector<std::string> SplitText(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    // The loop ends when pos reaches the end, so a trailing delimiter adds no empty piece and an
    // empty text gives none.
    while (pos < text.size()) {
        std::size_t end = text.find(delimiter, pos);
        if (end == std::string::npos) {
            pieces.push_back(text.substr(pos));
            break;
        }
        pieces.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return pieces;
}

bool IsInDelimitedList(const std::string& value, char delimiter, const std::string& text)
{
    for (const std::string& piece : SplitText(text, delimiter))
        if (platform::equalsNoCase(platform::trimmed(piece), value))
            return true;
    return false;
}

std::string GetProgramSubfolder(const std::string& programFolder, const std::string& part)
{
    std::size_t slash = programFolder.rfind('/');
    // Cuts at the last "/"; a folder holding no "/" is kept whole.
    std::string result = slash == std::string::npos ? programFolder : programFolder.substr(0, slash);
    if (!part.empty())
        result += "/" + part;
    return result;
}

std::string GetErrorText(int resultCode)
{
    // Example: result code 1142 loads string 40142.
    return platform::loadString(static_cast<unsigned>(resultCode) + IDS_RESULT_CODE_BASE);
}

} // namespace ide
