// One source file of a project: whether it is built, the path the project file stores
// (relative to the project folder), the full path, and the file name derived from them.
#pragma once

#include <string>

namespace ide {

class CProjectItem {
public:
    bool enabled = true; // a disabled source stays in the project but is not built

    // Each setter re-derives the file name from the path it was given.
    void SetAbsolutePath(const std::string& path);
    void SetRelativePath(const std::string& path);

    std::string GetRelativePath() const { return relativePath; }
    std::string GetAbsolutePath() const { return absolutePath; }
    std::string GetFileName() const { return fileName; }

    bool operator==(const CProjectItem&) const = default;

private:
    std::string relativePath;
    std::string absolutePath;
    std::string fileName;
};

} // namespace ide
