/*
 * Each path setter stores its path and re-derives the file name from it, so the last setter called
 * decides the name.
 */
#include "ide/settings/CProjectItem.h"

namespace ide {

namespace {

std::string nameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    // A path without "/" is its own name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

void CProjectItem::SetAbsolutePath(const std::string& path)
{
    absolutePath = path;
    fileName = nameOf(path);
}

void CProjectItem::SetRelativePath(const std::string& path)
{
    relativePath = path;
    fileName = nameOf(path);
}

} // namespace ide
