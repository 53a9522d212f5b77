/*
 * Works out where a build's objects go and checks every name the build will write before any tool
 * runs. Each Find function returns a message for the first problem it meets, or "" so that a
 * caller can run them one after another and stop at the first message. "Same file" is decided by
 * comparing RealPath results, and a file's other names by device and inode. producer gives each
 * message the name of the step at fault. ObjectFilePath keeps objects beside their sources inside
 * the project and moves those of outside sources under kOutsideObjectsFolder, in folders worked
 * out from the path as written.
 */
#include "ide/build/BuildFileChecks.h"

#include "ide/settings/PathHelpers.h"
#include "platform/FileHelpers.h"
#include "platform/StringHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <sys/stat.h>

namespace ide {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(const std::string& path)
{
    return "'" + path + "'";
}

// The step that writes the product, as the Build pane names it.
std::string producer(const BuildProduct& product)
{
    // The output step is named even when madeFrom is set.
    if (product.byOutputStep)
        return "Generating the output file";
    return product.madeFrom.empty() ? std::string("Linking the project") : "Building " + inQuotes(product.madeFrom);
}

bool sameStep(const BuildProduct& a, const BuildProduct& b)
{
    // The same step writing one name twice is no clash.
    return a.madeFrom == b.madeFrom && a.byOutputStep == b.byOutputStep;
}

// The kinds of output file the build can tell by their first bytes.
enum class OutputKind { Unknown, IntelHex, Elf };

OutputKind kindNamedBy(std::string extension)
{
    // Leading dots are stripped and the rest lowercased, so ".HEX" and "hex" both name Intel HEX.
    extension.erase(0, extension.find_first_not_of('.'));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "hex" || extension == "ihx")
        return OutputKind::IntelHex;
    if (extension == "elf" || extension == "axf")
        return OutputKind::Elf;
    return OutputKind::Unknown;
}

const char* kindName(OutputKind kind)
{
    // This is only reached with a known kind, because callers return on Unknown first.
    return kind == OutputKind::IntelHex ? "Intel HEX" : "ELF";
}

// Every whole line of the start of a file is an Intel HEX record (":" and an even number of
// at least ten hex digits) or empty. A last line cut by the end of the start is not judged.
bool looksLikeIntelHex(std::string_view start, bool whole)
{
    std::size_t at = 0;
    while (at < start.size()) {
        std::size_t end = start.find('\n', at);
        // A line without an end is accepted when only the start of the file was read, since the
        // read cut it, but is judged when the whole file was read.
        if (end == std::string_view::npos) {
            if (!whole)
                return true;
            end = start.size();
        }
        std::string_view line = start.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty()) {
            // Ten digits is the shortest record: byte count, address, type and checksum, as in the
            // end-of-file record ":00000001FF".
            const std::string_view digits = line.substr(1);
            if (line[0] != ':' || digits.size() < 10 || digits.size() % 2 != 0 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
                return false;
        }
        // After an unterminated last line, at goes past the end and the loop stops.
        at = end + 1;
    }
    return true;
}

} // namespace

std::string ObjectFilePath(const std::string& source, const std::string& projectFolder,
                           const std::string& objExtension)
{
    const std::string extension = objExtension.empty() ? std::string("out") : objExtension;
    // For example, "src/main.c" with "rel" gives "src/main.rel".
    const std::string beside = source.substr(0, source.rfind('.') + 1) + extension;
    if (projectFolder.empty() || LiesInFolder(beside, projectFolder))
        return beside;
    fs::path folder = fs::absolute(projectFolder).lexically_normal();
    // A trailing slash leaves an empty file name, so "proj/" is cut back to "proj", the same
    // folder as "proj".
    if (!folder.has_filename())
        folder = folder.parent_path();
    const fs::path file = fs::absolute(source).lexically_normal();
    // Project /home/u/proj and source /home/u/lib/x.c give "../lib": up becomes 1, rest becomes
    // "lib", and the object is proj/outside-objects/1up/lib/x.rel.
    const fs::path relative = file.parent_path().lexically_relative(folder);
    int up = 0;
    fs::path rest;
    for (const fs::path& step : relative) {
        // Only leading ".." steps count as going up.
        if (step == ".." && rest.empty())
            ++up;
        else if (step != ".")
            rest /= step;
    }
    const std::string name = file.filename().string();
    return (folder / kOutsideObjectsFolder / (std::to_string(up) + "up") / rest /
            (name.substr(0, name.rfind('.') + 1) + extension))
        .string();
}

namespace {

std::vector<std::string> namedAfter(const std::string& file, std::initializer_list<const char*> extensions,
                                    const std::string& except)
{
    // The excluded extension is compared without case. Object "x.rel" from source "x.asm" gives
    // x.lst, x.sym, x.adb and x.rst, but not x.asm.
    std::vector<std::string> names;
    for (const char* extension : extensions)
        if (!platform::equalsNoCase(extension, except))
            names.push_back(fs::path(file).replace_extension(extension).string());
    return names;
}

} // namespace

std::vector<std::string> FilesBesideObject(const std::string& object, const std::string& source)
{
    std::string sourceExtension = fs::path(source).extension().string();
    // extension() keeps the dot, as in ".asm", and namedAfter compares without it.
    sourceExtension.erase(0, sourceExtension.find_first_not_of('.'));
    return namedAfter(object, {"asm", "lst", "sym", "adb", "rst"}, sourceExtension);
}

std::vector<std::string> FilesBesideLinkOutput(const std::string& linkOutput)
{
    return namedAfter(linkOutput, {"map", "mem", "lk", "cdb", "omf", "ihx"}, "");
}

std::string FindProductOutsideProject(const std::vector<BuildProduct>& products, const std::string& projectFolder)
{
    for (const BuildProduct& product : products) {
        if (LiesInFolder(product.path, projectFolder))
            continue;
        return producer(product) + " would write " + inQuotes(product.path) +
               ", which a link leads out of the project (to " + inQuotes(RealPath(product.path)) +
               "); the build does not write there. Nothing was built.";
    }
    return {};
}

namespace {

// Where a name itself stands: its folder as the system resolves it, and the name, which is
// not followed.
std::string placeOf(const std::string& path)
{
    const fs::path name(path);
    // Only the folder is resolved, so a product that is itself a link keeps its own name. A bare
    // name is resolved against ".", for example "b.rel" becomes RealPath(".")/"b.rel".
    return (fs::path(RealPath(name.has_parent_path() ? name.parent_path().string() : std::string("."))) /
            name.filename())
        .string();
}

} // namespace

std::string FindProductWrittenThroughLink(const std::vector<BuildProduct>& products)
{
    std::set<std::string> places;
    for (const BuildProduct& product : products)
        places.insert(placeOf(product.path));
    for (const BuildProduct& product : products) {
        const std::string leadsTo = RealPath(product.path);
        // A name whose resolved path is some product's place passes, so a link to another product
        // is allowed.
        if (places.count(leadsTo) != 0)
            continue;
        return producer(product) + " would write " + inQuotes(product.path) + ", which is a link to " +
               inQuotes(leadsTo) + ", a file this build does not make; the build does not write through it. "
               "Nothing was built.";
    }
    return {};
}

namespace {

// A file as the system knows it, whatever its names.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileIdentity&) const = default;
};

// Another name of the file in the folder of the place, none of the products': the first in
// order, so the message is the same each time; "" when none stands there.
std::string otherNameInFolder(const std::string& place, const FileIdentity& file, const std::set<std::string>& own)
{
    std::string found;
    std::error_code ec;
    // Any directory error ends the search with the best name found so far.
    for (fs::directory_iterator entry(fs::path(place).parent_path(), ec), end; !ec && entry != end; entry.increment(ec)) {
        const std::string name = entry->path().string();
        struct stat st {};
        // lstat keeps a symbolic link in the folder from counting as a name of the file. Keeping
        // the smallest name makes the result independent of directory order.
        if (own.count(name) == 0 && ::lstat(name.c_str(), &st) == 0 && FileIdentity{st.st_dev, st.st_ino} == file &&
            (found.empty() || name < found))
            found = name;
    }
    return found;
}

} // namespace

std::string FindProductWithAnotherName(const std::vector<BuildProduct>& products)
{
    // Each product's file looked at once: the products' own names of every file that has
    // more than one.
    std::vector<std::optional<struct stat>> files;
    files.reserve(products.size());
    std::map<FileIdentity, std::set<std::string>> productNames;
    for (const BuildProduct& product : products) {
        // A product without a value here is skipped in the second loop.
        files.push_back(platform::fileWithOtherNames(product.path));
        if (const auto& st = files.back())
            productNames[{st->st_dev, st->st_ino}].insert(placeOf(product.path));
    }
    for (size_t i = 0; i < products.size(); ++i) {
        const BuildProduct& product = products[i];
        const auto& st = files[i];
        if (!st)
            continue;
        const FileIdentity file{st->st_dev, st->st_ino};
        const std::set<std::string>& own = productNames[file];
        // Two links with the product as the only own name leave one other name, "another name".
        // Three links with one own name give "2 other names, among them 'x'", or "outside its
        // folder" when none stands beside it.
        if (st->st_nlink <= own.size())
            continue;
        const auto others = static_cast<unsigned long>(st->st_nlink - own.size());
        const std::string other = otherNameInFolder(placeOf(product.path), file, own);
        std::string names = others == 1 ? std::string("another name") : std::to_string(others) + " other names";
        if (other.empty())
            names += " outside its folder";
        else
            names += (others == 1 ? ", " : ", among them ") + inQuotes(other);
        return producer(product) + " would write " + inQuotes(product.path) + ", whose file has " + names +
               "; a tool would write into that file, and the build does not write into a file that has other names. "
               "Nothing was built.";
    }
    return {};
}

std::string FindProductThatIsNoFile(const std::vector<BuildProduct>& products)
{
    for (const BuildProduct& product : products) {
        struct stat st {};
        // stat follows links. An absent product, a regular file or a folder passes.
        if (::stat(product.path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
            continue;
        return producer(product) + " would write " + inQuotes(product.path) + ", which is " +
               platform::nonFileKindName(st.st_mode) + ", not a regular file; the build writes only regular files. "
               "Nothing was built.";
    }
    return {};
}

std::string FindOutputOfAnotherKind(const std::string& outputPath, const std::string& outputExtension)
{
    struct stat st {};
    if (::stat(outputPath.c_str(), &st) != 0)
        return {};
    if (!S_ISREG(st.st_mode))
        return "The output file " + inQuotes(outputPath) + " is " + platform::nonFileKindName(st.st_mode) +
               ", not a regular file; the build does not write over it. Nothing was built.";
    // For example, "prog.bin" with the project's output extension "hex" is checked as Intel HEX.
    OutputKind kind = kindNamedBy(fs::path(outputPath).extension().string());
    if (kind == OutputKind::Unknown)
        kind = kindNamedBy(outputExtension);
    if (kind == OutputKind::Unknown)
        return {};
    // Only the first 64 KiB are read. whole is true when the file is shorter, and only then is its
    // last line judged.
    constexpr std::size_t kLooked = 64 * 1024;
    std::string start(kLooked, '\0');
    std::ifstream in(outputPath, std::ios::binary);
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<std::size_t>(in.gcount()));
    const bool whole = start.size() < kLooked;
    // The ELF test checks that the file starts with the ELF magic bytes, since rfind at position 0
    // matches only there.
    const bool ofItsKind = start.empty() || (kind == OutputKind::IntelHex ? looksLikeIntelHex(start, whole)
                                                                           : start.rfind("\x7f" "ELF", 0) == 0);
    if (ofItsKind)
        return {};
    return "The output file " + inQuotes(outputPath) + " is not an " + kindName(kind) + " file, and the build writes " +
           kindName(kind) + ": it does not write over a file it did not make. Nothing was built.";
}

std::string FindSourceThatIsNoFile(const std::vector<std::string>& sources)
{
    for (const std::string& source : sources) {
        std::error_code ec;
        const fs::file_status status = fs::status(source, ec);
        // status follows links; an error or an absent source passes.
        if (ec || !fs::exists(status) || fs::is_regular_file(status))
            continue;
        return "The source " + inQuotes(source) +
               " is not a regular file (a FIFO, a device or a folder) and cannot be built. Nothing was built.";
    }
    return {};
}

namespace {

// What two names of one file have in common.
std::string sameFileKey(const std::string& path)
{
    return RealPath(path);
}

} // namespace

bool IsSameFile(const std::string& a, const std::string& b)
{
    return sameFileKey(a) == sameFileKey(b);
}

std::string FindProductClash(const std::vector<BuildProduct>& products, const std::vector<std::string>& sources)
{
    std::map<std::string, std::string> sourceByKey;
    // emplace keeps the first of several sources that resolve to one file.
    for (const std::string& source : sources)
        sourceByKey.emplace(sameFileKey(source), source);
    std::map<std::string, const BuildProduct*> productByKey;
    for (const BuildProduct& product : products) {
        const std::string key = sameFileKey(product.path);
        // Overwriting a source is reported before any clash between products.
        if (auto source = sourceByKey.find(key); source != sourceByKey.end())
            return producer(product) + " would overwrite the source " + inQuotes(source->second) +
                   ". Nothing was built.";
        // The first product at a key stays there for the later ones to be compared against.
        auto [earlier, fresh] = productByKey.emplace(key, &product);
        if (fresh || sameStep(*earlier->second, product))
            continue;
        const BuildProduct* first = earlier->second;
        const BuildProduct* second = &product;
        if (!first->madeFrom.empty() && !second->madeFrom.empty())
            return "The sources " + inQuotes(first->madeFrom) + " and " + inQuotes(second->madeFrom) +
                   " would both be built into " + inQuotes(product.path) + ". Nothing was built.";
        // A compile, when one of the two is, is named first.
        if (first->madeFrom.empty())
            std::swap(first, second);
        std::string other = producer(*second);
        // With the compile named first, this reads for example "Building 'a.c' and linking the
        // project would both write 'p.ihx'."
        other[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(other[0])));
        return producer(*first) + " and " + other + " would both write " + inQuotes(product.path) +
               ". Nothing was built.";
    }
    return {};
}

} // namespace ide
