// A hive file's text as a person left it, changed in place: a value written back rewrites
// only its own line, a new value goes after the last line of its key, a new key at the end of
// the file, and a deleted one takes only its own lines. Comments, blank lines, line ends and
// the order of keys and values stay as they were. A text with bad lines (or no text at all)
// is written whole in the standard form instead. Pure: no files.
#pragma once

#include "platform/RegFileFormat.h"
#include "platform/RegistryTree.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// One change to a hive, replayed onto the file's current contents when saving.
struct RegChange {
    enum class Kind { CreateKey, SetValue, DeleteValue, DeleteKey };
    Kind kind = Kind::CreateKey;
    std::vector<std::string> path;
    RegValue value; // SetValue: the value; DeleteValue: only its name
};

void applyChange(RegistryTree& tree, const RegChange& change);

class RegFileDocument {
public:
    RegFileDocument(std::string_view text, std::string_view rootName);

    const std::vector<RegFileProblem>& problems() const { return problems_; }
    const RegistryTree& tree() const { return tree_; }
    RegistryTree takeTree() { return std::move(tree_); }

    // Applies the change to the tree and to the text.
    void apply(const RegChange& change);
    std::string text() const;

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // One line of the text with its own line end; a line taken out keeps its node, empty.
    struct Line {
        std::string text;
        size_t prev = kNone;
        size_t next = kNone;
    };
    struct Span {
        size_t first;
        size_t last;
    };
    // Where a key stands: each of its sections (a key may open more than once) from its key
    // line to its last value line, and every line that sets each of its values.
    struct Place {
        std::vector<Span> sections;
        std::unordered_map<std::string, std::vector<Span>, CaseHash, CaseEqual> values;
    };

    void setValue(const RegChange& change);
    void deleteValue(const RegChange& change);
    void deleteKey(const RegChange& change);
    // Opens a section for the key at the end of the text.
    Span& addSection(const RegistryTree::Key& key, const std::vector<std::string>& path);
    // True when some key line of the text names the key or a key below it.
    bool named(const RegistryTree::Key& key) const;
    void clear(Span span);
    size_t insertAfter(size_t line, std::string text);
    std::string lineEndOf(size_t line) const;

    std::string root_;
    RegistryTree tree_;
    std::vector<RegFileProblem> problems_;
    bool whole_ = false; // the text is written whole from the tree
    std::vector<Line> lines_;
    size_t head_ = kNone;
    size_t tail_ = kNone;
    std::string lineEnd_ = "\n";
    std::unordered_map<const RegistryTree::Key*, Place> places_;
};

} // namespace platform
