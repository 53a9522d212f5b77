/*
 * A process-wide map from id to text. Every access holds one mutex, so the table can be filled at
 * start-up and read later from other threads.
 */
#include "platform/StringTable.h"

namespace platform {

StringTable& StringTable::instance()
{
    static StringTable table;
    return table;
}

void StringTable::add(unsigned id, std::string_view text)
{
    std::lock_guard lock(mutex_);
    texts_[id] = std::string(text);
}

void StringTable::add(std::span<const StringEntry> entries)
{
    std::lock_guard lock(mutex_);
    for (const StringEntry& e : entries)
        texts_[e.id] = e.text ? e.text : "";
}

std::string StringTable::text(unsigned id) const
{
    std::lock_guard lock(mutex_);
    auto it = texts_.find(id);
    // The text is returned as a copy, so it stays valid after a later add or clear.
    return it == texts_.end() ? std::string() : it->second;
}

void StringTable::clear()
{
    std::lock_guard lock(mutex_);
    texts_.clear();
}

} // namespace platform
