#include "ide/settings/UserExamples.h"

#include "ide/settings/COptions.h"
#include "platform/FileHelpers.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace ide {

namespace fs = std::filesystem;

namespace {

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The path of folder below base ("a/b"), or nullopt when it is not below it (or is base).
std::optional<fs::path> below(const std::string& folder, const std::string& base)
{
    if (folder.empty() || base.empty())
        return std::nullopt;
    const fs::path relative = fs::path(platform::fullPath(folder)).lexically_relative(platform::fullPath(base));
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        return std::nullopt;
    return relative;
}

// Copies every file below from into the same place below to, keeping the files to has
// already; the copies are the user's to edit. Empty, or what failed.
std::string copyMissingFiles(const std::string& from, const std::string& to)
{
    for (const std::string& file : platform::findFilesRecursive(from, "*")) {
        const fs::path target = fs::path(to) / fs::path(file).lexically_relative(from);
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        if (ec)
            return target.parent_path().string() + ": " + ec.message();
        const int result = platform::copyFile(file, target.string(), false);
        if (result == EEXIST)
            continue;
        if (result != 0)
            return target.string() + ": " + std::strerror(result);
        platform::setReadOnly(target.string(), false);
    }
    return {};
}

// The names of what the kit's examples folder holds (one folder or file per example), sorted.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The user hive's list of the kit's examples already given to the user, so that an example
// the user deleted from their copy is not brought back, while one the kit gained since is.
constexpr const char* kCopiedValue = "examplesCopied";

std::set<std::string> splitNames(const std::string& text)
{
    std::set<std::string> names;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        if (end > start)
            names.insert(text.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string joinNames(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ";") + name;
    return text;
}

// The kit's examples folder whose copy the record's folder is, or "" when it is none: the
// record of the same name in the machine hive names the kit's folder.
std::string kitFolderCopiedTo(const COptions& options, const std::string& name, const std::string& folder,
                              const std::string& userKitFolder)
{
    for (const CBuildToolkitOptions& kitRecord : options.defaultToolkits) {
        if (kitRecord.name != name)
            continue;
        const std::string kitFolder = ExamplesFolder(kitRecord, options.RootDir);
        const std::string copy = UserCopyOfKitFolder(kitFolder, options.RootDir, userKitFolder);
        return !copy.empty() && copy == platform::fullPath(folder) ? kitFolder : std::string();
    }
    return {};
}

} // namespace

std::string ExamplesFolder(const CBuildToolkitOptions& record, const std::string& rootDir)
{
    return replaceAll(replaceAll(record.examplesPath, "{TOOLKITDIR}", record.toolkitDir), "{ROOTDIR}", rootDir);
}

std::string UserKitFolder(const std::string& homeFolder)
{
    return homeFolder.empty() ? std::string() : (fs::path(homeFolder) / "Tessaly").string();
}

std::string UserCopyOfKitFolder(const std::string& folder, const std::string& rootDir, const std::string& userKitFolder)
{
    if (userKitFolder.empty() || folder.empty() || below(folder, userKitFolder) ||
        platform::fullPath(folder) == platform::fullPath(userKitFolder))
        return {};
    const std::optional<fs::path> relative = below(folder, rootDir);
    return relative ? (fs::path(platform::fullPath(userKitFolder)) / *relative).string() : std::string();
}

std::string ProvideUserExamples(COptions& options, const std::string& homeFolder)
{
    std::string failures;
    const std::string userKitFolder = UserKitFolder(homeFolder);
    for (CBuildToolkitOptions& record : options.userToolkits) {
        const std::string key = JoinRegistryPath("Toolkits", record.name);
        const std::string folder = ExamplesFolder(record, options.RootDir);
        if (const std::string copy = UserCopyOfKitFolder(folder, options.RootDir, userKitFolder);
            !copy.empty() && platform::isFolder(folder)) {
            // The first time: the whole folder, merged with what the user has there already.
            if (std::string failed = copyMissingFiles(folder, copy); !failed.empty()) {
                failures += failed + "\n";
                continue;
            }
            const std::vector<std::string> entries = entriesOf(folder);
            record.examplesPath = copy;
            options.WriteString(COptions::Hive::User, key, "examplesPath", copy);
            options.WriteString(COptions::Hive::User, key, kCopiedValue, joinNames({entries.begin(), entries.end()}));
            continue;
        }
        // Later: the examples a newer kit brought that the user has not been given yet.
        const std::string kitFolder = kitFolderCopiedTo(options, record.name, folder, userKitFolder);
        if (kitFolder.empty() || !platform::isFolder(kitFolder))
            continue;
        const std::set<std::string> given = splitNames(options.ReadString(COptions::Hive::User, key, kCopiedValue, ""));
        std::set<std::string> nowGiven = given;
        for (const std::string& name : entriesOf(kitFolder)) {
            if (given.contains(name))
                continue;
            // Merged as the first copy was: a file the user has of that name stays theirs.
            const fs::path from = fs::path(kitFolder) / name, to = fs::path(folder) / name;
            std::string failed;
            if (platform::isFolder(from.string()))
                failed = copyMissingFiles(from.string(), to.string());
            else if (const int result = platform::copyFile(from.string(), to.string(), false); result == 0)
                platform::setReadOnly(to.string(), false);
            else if (result != EEXIST)
                failed = to.string() + ": " + std::strerror(result);
            if (!failed.empty()) {
                failures += failed + "\n";
                continue;
            }
            nowGiven.insert(name);
        }
        if (nowGiven != given)
            options.WriteString(COptions::Hive::User, key, kCopiedValue, joinNames(nowGiven));
    }
    return failures;
}

} // namespace ide
