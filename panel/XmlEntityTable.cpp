/*
 * Converts between characters and the references of a table in both directions, each in one linear
 * pass over the text.
 */
#include "panel/XmlEntityTable.h"

namespace brevik {

XmlEntityTable::XmlEntityTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

const XmlEntityTable& XmlEntityTable::Default()
{
    // Each length counts the characters of its reference, such as 5 for "&amp;".
    static const XmlEntityTable table({
        {'&', "&amp;", 5},
        {'"', "&quot;", 6},
        {'\'', "&apos;", 6},
        {'<', "&lt;", 4},
        {'>', "&gt;", 4},
    });
    return table;
}

std::string XmlEntityTable::Decode(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const Entry* match = nullptr;
        for (const Entry& e : entries_) {
            // Entries are tried in table order at each position and the first match wins; a
            // reference the table lacks, such as "&nbsp;", is copied as it is.
            if (text.compare(i, e.length, e.reference) == 0) {
                match = &e;
                break;
            }
        }
        if (match) {
            out += match->character;
            // Decoding is a single pass, so "&amp;lt;" becomes "&lt;", not "<".
            i += match->length;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string XmlEntityTable::Encode(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const Entry* match = nullptr;
        for (const Entry& e : entries_) {
            // A character of the table becomes its reference, so a<b encodes as a&lt;b.
            if (e.character == c) {
                match = &e;
                break;
            }
        }
        if (match)
            out += match->reference;
        else
            out += c;
    }
    return out;
}

} // namespace brevik
