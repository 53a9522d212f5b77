// A node of the tree the map's XML reader builds: an element with its text, attributes and
// children, or a comment or CDATA section. Parse reads one element (and all inside it) from a
// text; it forgives much and stops at the first error, which it leaves in the options.
#pragma once

#include "panel/XmlAttribute.h"
#include "panel/XmlOptions.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevik {

class XmlElement {
public:
    enum class Kind { Element, Comment, CData };

    // Deeper nesting than this is an error rather than a risk to the stack.
    static constexpr int kMaxDepth = 256;

    XmlElement() = default;
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;

    // Drops the children and attributes and empties the node.
    void Clear();

    // Parses one element from pos. Returns the position just behind it (the end of the text
    // when the text ends inside its content), or none when the text holds no "<", when it
    // ends inside a tag and on an error; options.hasError tells an error from a plain stop.
    std::optional<size_t> Parse(std::string_view text, size_t pos, XmlParseOptions& options);

    // The texts of the children in order followed by the node's own value (encoded when
    // options say so); the value of a CDATA section as it stands; nothing for a comment.
    std::string GetTextValue(const XmlTextOptions& options = XmlTextOptions::Default()) const;

    const XmlElement* FindChildElement(std::string_view childName) const;
    std::vector<const XmlElement*> CollectChildElements(std::string_view childName) const;
    const XmlAttribute* FindIdAttribute() const;

    std::string name;
    std::string value;
    XmlElement* parent = nullptr;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::vector<XmlAttribute> attributes;
    Kind kind = Kind::Element;

private:
    bool ParseAttributes(std::string_view text, size_t& pos, XmlParseOptions& options);
    // Reads a text up to the next unescaped "<" into value; returns the position of that "<".
    size_t ParseText(std::string_view text, size_t pos, const XmlParseOptions& options);
    bool Fail(XmlParseOptions& options, size_t pos, int code, std::string text) const;

    int depth_ = 0;
};

// True when the text is empty or white space only.
bool IsBlank(std::string_view text);

} // namespace brevik
