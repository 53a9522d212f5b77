// One hive file: its tree, read on first use, and the changes this program made since it
// last saved, which a save merges into whatever the file holds by then.
#pragma once

#include "platform/RegFileDocument.h"
#include "platform/RegFileFormat.h"
#include "platform/RegistryTree.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class HiveFile {
public:
    HiveFile(std::string path, std::string rootName);

    const std::string& path() const { return path_; }
    const RegistryTree& tree();
    // Checks that the file may be written, applies the change in memory and keeps it for
    // the next save. kRegAccessDenied (nothing changed) when the file may not be written.
    int change(const RegChange& change);
    // Saves the kept changes: under the lock, reads the file again, applies them to its text
    // (the rest of the text stays as written) and replaces the file whole. On failure the
    // changes are dropped from memory too.
    int save();
    // Reads the file again at the next use, so that what other programs (or a person) wrote
    // since shows; changes this program has not saved yet keep the tree as it is.
    void refresh();

private:
    void load();
    bool mayWrite() const;
    // The file's bytes; "" when it does not exist; nullopt when it exists but cannot be read.
    std::optional<std::string> readDisk() const;
    // Parses the text, reporting its bad lines.
    RegistryTree parse(const std::string& text);
    // Reports the bad lines of a text on standard error, once for the same text.
    void report(const std::vector<RegFileProblem>& problems, const std::string& text);
    // Keeps the text of a hive that could not be read whole as a file of its own beside it.
    bool keepAside(const std::string& text);

    std::string path_;
    std::string root_;
    bool loaded_ = false;
    RegistryTree tree_;
    std::vector<RegChange> pending_;
    std::string reportedText_; // the last broken text whose problems were reported
};

} // namespace platform
