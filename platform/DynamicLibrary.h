// A shared library loaded with dlopen and closed when the object goes. Export names in the
// system's decorated form ("_Init@0") are looked up as the plain C names the libraries
// export here ("Init").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// "_Name@N" -> "Name", "_P_Name@N" -> "P_Name": one leading "_" and a trailing "@digits"
// are dropped; other names are returned as they are.
std::string undecoratedName(std::string_view name);

// The file name of a library named without a folder: "ideext" -> "libideext.so"; a name
// that already ends in ".so" is kept.
std::string libraryFileName(std::string_view name);

class DynamicLibrary {
public:
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary(); // unloads: pointers into the library are invalid afterwards

    // A name with a "/" is loaded from that path. A name without one is libraryFileName(name)
    // in the program's folder, else on the system's library path (never the current folder).
    // nullopt, with *error set when given, when it cannot be loaded.
    static std::optional<DynamicLibrary> load(std::string_view name, std::string* error = nullptr);
    // libraryFileName(name) in the program's folder and nowhere else: for a library whose
    // mere presence changes the program (branding), so no other folder may plant one.
    static std::optional<DynamicLibrary> loadFromProgramFolder(std::string_view name, std::string* error = nullptr);

    // The export of that (decorated or plain) name, or nullptr.
    void* symbol(std::string_view name) const;
    template <class Function>
    Function* function(std::string_view name) const
    {
        return reinterpret_cast<Function*>(symbol(name));
    }

    // The path the library was loaded by.
    const std::string& path() const { return path_; }

private:
    DynamicLibrary(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    static std::optional<DynamicLibrary> open(const std::string& path, std::string* error);

    void* handle_ = nullptr;
    std::string path_;
};

} // namespace platform
