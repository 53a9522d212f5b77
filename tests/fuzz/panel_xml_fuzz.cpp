// Fuzzes the board panel's XML reader: any text, under any of its options, parses without a
// crash, a hang or deep recursion, and what it reports agrees with itself.
#include "panel/XmlElement.h"

#include <cstdint>
#include <cstdlib>

using namespace brevik;

namespace {

void Walk(const XmlElement& node, int depth)
{
    if (depth > XmlElement::kMaxDepth + 1)
        std::abort();
    for (const auto& child : node.children) {
        if (child->parent != &node && child->kind == XmlElement::Kind::Element)
            std::abort();
        Walk(*child, depth + 1);
    }
    for (const XmlAttribute& attribute : node.attributes) {
        if (attribute.parent != &node)
            std::abort();
    }
    node.FindIdAttribute();
    node.CollectChildElements("name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the options; the rest is the document.
    const uint8_t flags = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    XmlParseOptions options;
    options.trimValues = flags & 1;
    options.decodeEntities = flags & 2;
    options.escapeChar = (flags & 4) ? '\0' : '\\';
    options.acceptMismatchedEndTags = flags & 8;

    XmlElement root;
    std::optional<size_t> end = root.Parse(text, 0, options);
    if (options.hasError && (end || options.errorCode == 0 || options.errorText.empty() || !options.errorPosition ||
                             *options.errorPosition > text.size()))
        std::abort();
    if (end && *end > text.size())
        std::abort();

    Walk(root, 0);
    XmlTextOptions plain;
    plain.encodeEntities = false;
    root.GetTextValue();
    root.GetTextValue(plain);
    return 0;
}
