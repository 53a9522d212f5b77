/*
 * Loads shared libraries through dlopen and owns the handle. open is the one place that calls
 * dlopen, and load and loadFromProgramFolder only choose the path it gets. symbol strips a
 * decoration before dlsym. A move hands the handle over and empties the source, so each handle is
 * closed once.
 */
#include "platform/DynamicLibrary.h"

#include "platform/ProgramFolder.h"

#include <dlfcn.h>
#include <utility>

namespace platform {

std::string undecoratedName(std::string_view name)
{
    // Example: "_Init@12" has its last '@' at 5, digits follow it, and substr(1, 4) gives "Init";
    // "_@1" (at = 1) stays as it is.
    size_t at = name.rfind('@');
    if (name.size() < 2 || name.front() != '_' || at == std::string_view::npos || at + 1 == name.size() || at < 2)
        return std::string(name);
    for (size_t i = at + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return std::string(name);
    return std::string(name.substr(1, at - 1));
}

std::string libraryFileName(std::string_view name)
{
    if (name.size() > 3 && name.substr(name.size() - 3) == ".so")
        return std::string(name);
    return "lib" + std::string(name) + ".so";
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_))
{
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            ::dlclose(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        path_ = std::move(other.path_);
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

std::optional<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string* error)
{
    // RTLD_NOW resolves every symbol at load time, so missing dependencies fail here and not at a
    // later call.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = ::dlerror();
            *error = why ? why : path + ": cannot be loaded";
        }
        return std::nullopt;
    }
    return DynamicLibrary(handle, path);
}

std::optional<DynamicLibrary> DynamicLibrary::load(std::string_view name, std::string* error)
{
    if (name.find('/') != std::string_view::npos)
        return open(std::string(name), error);
    // The folder attempt's error text is discarded, so a reported error comes from the system-path
    // attempt.
    if (auto own = loadFromProgramFolder(name, nullptr))
        return own;
    // Without a "/" dlopen searches the system's library path only.
    return open(libraryFileName(name), error);
}

std::optional<DynamicLibrary> DynamicLibrary::loadFromProgramFolder(std::string_view name, std::string* error)
{
    std::string folder = programFolder();
    // An empty folder would turn the path into "/lib<name>.so", and a "/" could leave the folder,
    // so both are refused.
    if (folder.empty() || name.empty() || name.find('/') != std::string_view::npos) {
        if (error)
            *error = std::string(name) + ": not a library of the program's folder";
        return std::nullopt;
    }
    return open(folder + "/" + libraryFileName(name), error);
}

void* DynamicLibrary::symbol(std::string_view name) const
{
    if (!handle_)
        return nullptr;
    return ::dlsym(handle_, undecoratedName(name).c_str());
}

} // namespace platform
