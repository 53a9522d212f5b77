// The program's texts by number: the stand-in for a resource string table. The program fills
// it at start-up with its own texts; the layer itself knows none.
#pragma once

#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

struct StringEntry {
    unsigned id;
    const char* text;
};

class StringTable {
public:
    // The program's one table.
    static StringTable& instance();

    // Adds or replaces texts.
    void add(unsigned id, std::string_view text);
    void add(std::span<const StringEntry> entries);
    // The text of the id; empty when the table has none.
    std::string text(unsigned id) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::unordered_map<unsigned, std::string> texts_;
};

// The text of an id in the program's table (empty when there is none).
inline std::string loadString(unsigned id) { return StringTable::instance().text(id); }

} // namespace platform
