/*
 * Wraps the optional branding library: each call looks up its export by name and calls it when
 * both the library and the export are there. A missing library or export gives nullopt or false.
 */
#include "ide/settings/BrandingLibrary.h"

namespace ide {

namespace {

std::optional<std::string> copied(const char* text)
{
    // A null result becomes nullopt; any other result is copied into the string.
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

BrandingLibrary::BrandingLibrary(const std::string& programFolder)
{
    // With no folder nothing is loaded, and every call below then reports the export as missing.
    if (!programFolder.empty())
        library_ = platform::DynamicLibrary::load(programFolder + "/" + platform::libraryFileName("ideext"));
}

std::optional<std::string> BrandingLibrary::Text(const char* exportName) const
{
    auto fn = library_ ? library_->function<const char*()>(exportName) : nullptr;
    return fn ? copied(fn()) : std::nullopt;
}

std::optional<std::string> BrandingLibrary::TextForModule(const char* exportName) const
{
    auto fn = library_ ? library_->function<const char*(const char*)>(exportName) : nullptr;
    return fn ? copied(fn(library_->path().c_str())) : std::nullopt;
}

bool BrandingLibrary::CallWithModule(const char* exportName) const
{
    auto fn = library_ ? library_->function<void(const char*)>(exportName) : nullptr;
    if (!fn)
        return false;
    fn(library_->path().c_str());
    return true;
}

} // namespace ide
