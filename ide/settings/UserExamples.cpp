#include "ide/settings/UserExamples.h"

#include "ide/settings/COptions.h"
#include "platform/FileHelpers.h"

#include <cstring>
#include <filesystem>
#include <optional>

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
    for (CBuildToolkitOptions& record : options.userToolkits) {
        const std::string folder = ExamplesFolder(record, options.RootDir);
        const std::string copy = UserCopyOfKitFolder(folder, options.RootDir, UserKitFolder(homeFolder));
        if (copy.empty() || !platform::isFolder(folder))
            continue;
        if (std::string failed = copyMissingFiles(folder, copy); !failed.empty()) {
            failures += failed + "\n";
            continue;
        }
        record.examplesPath = copy;
        options.WriteString(COptions::Hive::User, JoinRegistryPath("Toolkits", record.name), "examplesPath", copy);
    }
    return failures;
}
