// The table of character references the map reader knows ("&amp;" and its four kin): turns
// references in a text into their characters and characters back into references.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brevik {

class XmlEntityTable {
public:
    struct Entry {
        char character;
        std::string reference; // at most 9 characters, "&" to ";" included
        size_t length;
    };

    explicit XmlEntityTable(std::vector<Entry> entries);

    // The program-wide table: & " ' < > in that order.
    static const XmlEntityTable& Default();

    // Every reference of the table is replaced by its character; anything else is copied.
    std::string Decode(std::string_view text) const;
    // Every character of the table is replaced by its reference; anything else is copied.
    std::string Encode(std::string_view text) const;

    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace brevik
