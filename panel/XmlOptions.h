// The options of the map's XML reader: how a parse treats values and end tags (and where it
// reports its first error), and how a node's text is read back.
#pragma once

#include "panel/XmlEntityTable.h"

#include <optional>
#include <string>

namespace brevik {

struct XmlParseOptions {
    bool trimValues = false;     // values and texts lose the white space at both ends
    bool decodeEntities = true;  // references in values and texts become characters
    const XmlEntityTable* entities = &XmlEntityTable::Default();
    char escapeChar = '\\';      // makes the next character literal; '\0' for none
    bool acceptMismatchedEndTags = false;
    // The end of the text inside an element, comment, CDATA section or processing
    // instruction is an error rather than a plain stop: only a whole document parses.
    bool requireWholeText = false;

    bool hasError = false;
    std::optional<size_t> errorPosition;
    int errorCode = 0;
    std::string errorText;
};

// Error codes of a parse.
enum XmlError : int {
    XML_ERROR_NOT_CLOSED = 1,     // "/" in a start tag not followed by ">"
    XML_ERROR_END_TAG = 2,        // an end tag that never ends
    XML_ERROR_MISMATCH = 3,       // an end tag of another element
    XML_ERROR_ATTRIBUTE = 4,      // an attribute name that never ends
    XML_ERROR_INSIDE_TAG = 5,     // the text ends inside a start tag
    XML_ERROR_TOO_DEEP = 6,       // elements nested deeper than a map ever needs
    XML_ERROR_CUT = 7,            // the text ends inside a construct (with requireWholeText)
};

struct XmlTextOptions {
    bool encodeEntities = true;
    const XmlEntityTable* entities = &XmlEntityTable::Default();

    // The program-wide options: references encoded with the default table.
    static const XmlTextOptions& Default();
};

} // namespace brevik
