/*
 * Checks a build's files before anything runs. Each source is tested with std::filesystem status,
 * and each product is keyed by its resolved path and compared with the source keys and with the
 * earlier products. The first problem found becomes the message returned to the user.
 */
#include "ide/shell/BuildFileChecks.h"

#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

// One text per file: what exists of the path with its links resolved, the rest as written.
std::string fileKey(const std::string& path)
{
    // weakly_canonical resolves the part of the path that exists; on any error, the lexically
    // normalised path as written is used instead.
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal().string() : key.string();
}

std::string inQuotes(const std::string& path)
{
    return "'" + path + "'";
}

std::string producer(const BuildProduct& product)
{
    return product.madeFrom.empty() ? std::string("Linking the project") : "Building " + inQuotes(product.madeFrom);
}

} // namespace

std::string FindSourceThatIsNoFile(const std::vector<std::string>& sources)
{
    for (const std::string& source : sources) {
        std::error_code ec;
        const fs::file_status status = fs::status(source, ec);
        // Status errors and absent paths are let through; only something present that is not a
        // regular file is refused.
        if (ec || !fs::exists(status) || fs::is_regular_file(status))
            continue;
        return "The source " + inQuotes(source) +
               " is not a regular file (a FIFO, a device or a folder) and cannot be built. Nothing was built.";
    }
    return {};
}

std::string FindProductClash(const std::vector<BuildProduct>& products, const std::vector<std::string>& sources)
{
    std::map<std::string, std::string> sourceByKey;
    // emplace keeps the first spelling when two sources resolve to one file.
    for (const std::string& source : sources)
        sourceByKey.emplace(fileKey(source), source);
    std::map<std::string, const BuildProduct*> productByKey;
    for (const BuildProduct& product : products) {
        const std::string key = fileKey(product.path);
        if (auto source = sourceByKey.find(key); source != sourceByKey.end())
            return producer(product) + " would overwrite the source " + inQuotes(source->second) +
                   ". Nothing was built.";
        // A repeated key with the same madeFrom is a duplicate, not a clash: a.o written twice
        // from a.c passes, but a.o from both a.c and b.c is refused.
        auto [earlier, fresh] = productByKey.emplace(key, &product);
        if (fresh || earlier->second->madeFrom == product.madeFrom)
            continue;
        const BuildProduct& first = *earlier->second;
        // An empty madeFrom marks the link step, so a clash with it is worded as a compile against
        // the link.
        if (first.madeFrom.empty() || product.madeFrom.empty())
            return "Building " + inQuotes(first.madeFrom.empty() ? product.madeFrom : first.madeFrom) +
                   " and linking the project would both write " + inQuotes(product.path) + ". Nothing was built.";
        return "The sources " + inQuotes(first.madeFrom) + " and " + inQuotes(product.madeFrom) +
               " would both be built into " + inQuotes(product.path) + ". Nothing was built.";
    }
    return {};
}
