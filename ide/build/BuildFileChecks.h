// Where a build puts its files and what it checks about them before it runs anything, so
// that no user's file is lost: every source it builds must be a regular file (a FIFO would
// block the compiler for ever, a device feed it garbage), no file a step writes may be a
// source or a file another step writes, nor a link to a file the build does not make, nor a
// file that has other names, an existing output file must be of the kind the build writes,
// and nothing is written beside a source or a program outside the project, "outside" judged
// on the real path, links followed.
#pragma once

#include <string>
#include <vector>

namespace ide {

// A file a build step writes, and the source (or "" for the link and the output step) it is
// made from. The output step writes the program file when the project has an output command.
struct BuildProduct {
    std::string path;
    std::string madeFrom;
    bool byOutputStep = false;
};

// The names of a build, collected once for the checks before it runs.
struct BuildNames {
    // The files the steps make (objects, assembler texts, the program): none may be a source
    // or another step's file.
    std::vector<BuildProduct> products;
    // The products and every file a tool writes beside them or renames onto them: each must
    // stay in the project and be a file a tool can write.
    std::vector<BuildProduct> inProject;
    // All those and the program, which may lie anywhere: none may lead elsewhere through a
    // link, or be a file with other names.
    std::vector<BuildProduct> written;
    // The program as the tool will write it (a ".." after a link is where it leads), or ""
    // when the build writes none.
    std::string program;
    // The project's sources, enabled or not: what no product may be.
    std::vector<std::string> sources;
};

// Two names are one file when they resolve to one path, links and "." or ".." steps
// followed, whether the file is there yet or not. Every "same file" question of a build is
// answered so.
bool IsSameFile(const std::string& a, const std::string& b);

// The message naming the first source that is there but no regular file; "" when every
// source is a regular file or absent (an absent one fails its compile as it always did).
std::string FindSourceThatIsNoFile(const std::vector<std::string>& sources);

// The message naming the first clash: a product that is one of the sources, or two products
// from different sources that are one file. Paths are compared as the files they name
// (links and "." or ".." steps resolved); "" when nothing clashes.
std::string FindProductClash(const std::vector<BuildProduct>& products, const std::vector<std::string>& sources);

// The folder of the project that holds the objects of sources outside it.
inline constexpr const char* kOutsideObjectsFolder = "outside-objects";

// Where the object of a source goes: beside the source (its path up to its last "." and the
// object extension, "out" when that is empty) when that lies in the project folder or below
// it (LiesInFolder: judged on the real path). Elsewhere, also through a link in the project
// that leads out of it, the compiler would write the object and its side files (listings,
// symbols, assembler text) beside files the project does not own; they go into the project's
// "outside-objects" folder instead, under the source's folder relative to the project as
// written ("<n>up" for its n steps up, then the rest), so no two sources share a name.
std::string ObjectFilePath(const std::string& source, const std::string& projectFolder,
                           const std::string& objExtension);

// The files the kit's toolkits write beside an object, named after it: SDCC's assembler text,
// listing, symbols and debug records of the compile or assembly, and the relocated listing
// that its linker writes there later. Not the source's own name (an assembler source has the
// extension of the assembler text).
std::vector<std::string> FilesBesideObject(const std::string& object, const std::string& source);
// The files SDCC's linker writes beside the file it links, named after it: the map, the
// memory summary, the link script, the debug records, the OMF image, and the Intel HEX image
// that it writes first and then renames onto the link's output.
std::vector<std::string> FilesBesideLinkOutput(const std::string& linkOutput);

// The message naming the first of the products, all of whose places are in the project, that
// would be written outside the project folder (RealPath: as the system resolves it): an
// "outside-objects" folder, an object, a file beside it or the link's output, that is a link
// leading out or lies after one and a "..". "" when every product lies in the folder. The
// program file is no such product: it may lie anywhere.
std::string FindProductOutsideProject(const std::vector<BuildProduct>& products, const std::string& projectFolder);

// The message naming the first of the products whose name is a link, followed as the system
// follows it (RealPath), to a file that is no product's own place: a source, a header, the
// project file, any other file already there, or a name where nothing stands yet. A tool
// opens such a name and writes into that file. A product's own place is its name in its
// folder's real path, so a folder of the project that is a link changes nothing; a link to
// another product's place is no loss, as that file is the build's. The message names the
// link and where it leads; "" when no product is written through such a link.
std::string FindProductWrittenThroughLink(const std::vector<BuildProduct>& products);

// The message naming the first of the products whose name is a regular file that has other
// names too (a hard link), not all of them products: a source, a header, the project file, a
// file of the user's anywhere on the disk. A tool opens the name and writes into that file,
// which every other name then shows. A file the build made has one name; one whose names
// are all products' is the build's own. A name that is a symbolic link is judged where it
// leads (FindProductWrittenThroughLink). The message names the product and, when one stands
// in its folder, another name of its file; "" when no product's file has another name.
std::string FindProductWithAnotherName(const std::vector<BuildProduct>& products);

// The message naming the first of the products that stands there as something no tool can
// write as a file, and what it is: a FIFO (the tool would wait for a reader for ever), a
// socket or a device; links are followed. "" when each is a regular file, absent, or a
// folder, which the tool refuses with its own error.
std::string FindProductThatIsNoFile(const std::vector<BuildProduct>& products);

// The message naming an existing output file that the build must not write over: one that
// is no regular file, or one that is not of the kind the build writes: Intel HEX for the
// extensions "hex" and "ihx", ELF for "elf" and "axf", taken from the file's own extension
// or else from the project's output extension. An empty file is of every kind. "" when the
// file is absent, of its kind, or of a kind the build cannot tell.
std::string FindOutputOfAnotherKind(const std::string& outputPath, const std::string& outputExtension);

} // namespace ide
