// What a build checks about its files before it runs anything, so that no user's file is
// lost: every source it builds must be a regular file (a FIFO would block the compiler for
// ever, a device feed it garbage), and no file a step writes may be a source or a file
// another step writes.
#pragma once

#include <string>
#include <vector>

// A file a build step writes, and the source (or "" for the link) it is made from.
struct BuildProduct {
    std::string path;
    std::string madeFrom;
};

// The message naming the first source that is there but no regular file; "" when every
// source is a regular file or absent (an absent one fails its compile as it always did).
std::string FindSourceThatIsNoFile(const std::vector<std::string>& sources);

// The message naming the first clash: a product that is one of the sources, or two products
// from different sources that are one file. Paths are compared as the files they name
// (links and "." or ".." steps resolved); "" when nothing clashes.
std::string FindProductClash(const std::vector<BuildProduct>& products, const std::vector<std::string>& sources);
