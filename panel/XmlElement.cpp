/*
 * Reads a forgiving form of XML into a tree of XmlElement nodes. Parse finds the next tag and
 * steps over processing instructions. It turns each comment or CDATA section into a node hung
 * straight on the parent. For an element it reads the name, lets ParseAttributes read the
 * attributes and ParseText the text, then parses children recursively one level deeper until the
 * matching end tag. Every value and text goes through CookValue, and Fail keeps only the first
 * error in the shared options, so the outermost caller sees the earliest fault.
 */
#include "panel/XmlElement.h"

#include "panel/PanelHelpers.h"
#include "platform/StringHelpers.h"

namespace brevik {

namespace {

constexpr size_t npos = std::string_view::npos;

// Only ASCII letters are folded; every other byte compares as it is.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view prefix)
{
    // The position is checked first so substr is never called past the end of the text.
    return pos <= text.size() && text.size() - pos >= prefix.size() && platform::equalsNoCase(text.substr(pos, prefix.size()), prefix);
}

size_t SkipWhiteSpace(std::string_view text, size_t pos)
{
    while (pos < text.size() && IsWhiteSpace(text[pos]))
        ++pos;
    return pos;
}

// The first place at or behind pos where needle stands (letters without regard to case),
// stepping over characters escaped with the escape character; npos when there is none.
size_t FindTerminator(std::string_view text, size_t pos, std::string_view needle, char escape)
{
    // An escape hides the character after it, so with escape "\" and needle "?>" the text x\?>?>
    // gives 4, not 2.
    for (size_t i = pos; i < text.size(); ++i) {
        if (escape && text[i] == escape) {
            ++i;
            continue;
        }
        // The first-letter test is a cheap filter before the full comparison.
        if (LowerAscii(text[i]) == LowerAscii(needle[0]) && StartsWithNoCase(text, i, needle))
            return i;
    }
    return npos;
}

// The first unescaped character of stops at or behind pos; npos when there is none.
size_t FindUnescaped(std::string_view text, size_t pos, std::string_view stops, char escape)
{
    // As in FindTerminator, an escaped character is never a stop, so an escaped quote inside a
    // quoted value does not end it.
    for (size_t i = pos; i < text.size(); ++i) {
        if (escape && text[i] == escape) {
            ++i;
            continue;
        }
        if (stops.find(text[i]) != npos)
            return i;
    }
    return npos;
}

// A value or text as the options want it: trimmed, escapes removed, references decoded.
std::string CookValue(std::string_view raw, const XmlParseOptions& options)
{
    if (options.trimValues)
        raw = platform::trimmed(raw);
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        // An escape character as the very last character escapes nothing and stays.
        if (options.escapeChar && raw[i] == options.escapeChar && i + 1 < raw.size())
            ++i;
        out += raw[i];
    }
    // Escapes are removed before references are decoded, so an escape does not protect a
    // reference; a\"b&lt; reads as a"b<.
    if (options.decodeEntities && options.entities)
        out = options.entities->Decode(out);
    return out;
}

} // namespace

const XmlTextOptions& XmlTextOptions::Default()
{
    // One shared instance, built on first use.
    static const XmlTextOptions options;
    return options;
}

bool IsBlank(std::string_view text)
{
    return platform::trimmed(text).empty();
}

void XmlElement::Clear()
{
    name.clear();
    value.clear();
    children.clear();
    attributes.clear();
}

bool XmlElement::Fail(XmlParseOptions& options, size_t pos, int code, std::string text) const
{
    // Later failures while the recursion unwinds do not overwrite the first error. The result is
    // always false, so a caller can return it directly.
    if (!options.hasError) {
        options.hasError = true;
        options.errorPosition = pos;
        options.errorCode = code;
        options.errorText = std::move(text);
    }
    return false;
}

size_t XmlElement::ParseText(std::string_view text, size_t pos, const XmlParseOptions& options)
{
    // Without another "<" the text runs to the end of the input; the value is replaced, not
    // appended to.
    size_t end = FindUnescaped(text, pos, "<", options.escapeChar);
    if (end == npos)
        end = text.size();
    value = CookValue(text.substr(pos, end - pos), options);
    return end;
}

std::optional<size_t> XmlElement::Parse(std::string_view text, size_t pos, XmlParseOptions& options)
{
    // A reused node keeps nothing of an earlier parse.
    Clear();
    const char escape = options.escapeChar;

    // Processing instructions, comments and CDATA sections ahead of the element.
    for (;;) {
        // Anything before the next "<" is skipped unread.
        pos = text.find('<', pos);
        if (pos == npos)
            return std::nullopt;
        // The node stays nameless, which tells the parent's loop that there is no child here.
        if (pos + 1 < text.size() && text[pos + 1] == '/')
            return pos; // an end tag belongs to the caller
        if (StartsWithNoCase(text, pos, "<?")) {
            size_t end = FindTerminator(text, pos + 2, "?>", escape);
            // Without requireWholeText, an unfinished instruction swallows the rest of the text.
            if (end == npos && options.requireWholeText) {
                Fail(options, pos, XML_ERROR_CUT, "The text ends inside a processing instruction.");
                return std::nullopt;
            }
            pos = end == npos ? text.size() : end + 2;
            continue;
        }
        Kind special = Kind::Element;
        std::string_view open, close;
        if (StartsWithNoCase(text, pos, "<!--")) {
            special = Kind::Comment;
            open = "<!--";
            close = "-->";
        } else if (StartsWithNoCase(text, pos, "<![CDATA[")) {
            special = Kind::CData;
            open = "<![CDATA[";
            close = "]]>";
        }
        if (special == Kind::Element)
            break;
        size_t start = pos + open.size();
        size_t end = FindTerminator(text, start, close, escape);
        if (end == npos && options.requireWholeText) {
            Fail(options, pos, XML_ERROR_CUT,
                 special == Kind::Comment ? "The text ends inside a comment." : "The text ends inside a CDATA section.");
            return std::nullopt;
        }
        pos = end == npos ? text.size() : end + close.size();
        if (!parent)
            continue; // the top node has nowhere to keep it
        // The section becomes a sibling at this node's depth and goes straight into the parent.
        // This node keeps no name, so the parent does not add it a second time.
        auto node = std::make_unique<XmlElement>();
        node->name = special == Kind::Comment ? "#COMMENT" : "#CDATA";
        node->value = std::string(text.substr(start, (end == npos ? text.size() : end) - start));
        node->kind = special;
        node->parent = parent;
        node->depth_ = depth_;
        parent->children.push_back(std::move(node));
        return pos; // this node stays nameless; the caller goes on behind the section
    }

    // A node whose depth has reached kMaxDepth fails before reading its name.
    if (depth_ >= kMaxDepth) {
        Fail(options, pos, XML_ERROR_TOO_DEEP, "Elements are nested too deeply.");
        return std::nullopt;
    }
    // The name ends at a blank, "/" or ">", so <item/> and <item a="1"> both give item.
    size_t nameEnd = text.find_first_of(" />\t\r\n", pos + 1);
    if (nameEnd == npos) {
        Fail(options, pos, XML_ERROR_INSIDE_TAG, "The text ends inside a tag.");
        return std::nullopt;
    }
    name = std::string(text.substr(pos + 1, nameEnd - pos - 1));
    pos = nameEnd;

    // On success ParseAttributes leaves pos on the ">" or "/" that ends the start tag.
    if (!ParseAttributes(text, pos, options))
        return std::nullopt;
    // "/>" closes an empty element, which gets no text and no children.
    if (text[pos] == '/') {
        if (pos + 1 < text.size() && text[pos + 1] == '>')
            return pos + 2;
        Fail(options, pos, XML_ERROR_NOT_CLOSED, "Element must be closed.");
        return std::nullopt;
    }
    pos = ParseText(text, pos + 1, options);

    while (pos < text.size()) {
        // Each child starts one level deeper, which is what the depth limit counts.
        auto child = std::make_unique<XmlElement>();
        child->parent = this;
        child->depth_ = depth_ + 1;
        std::optional<size_t> next = child->Parse(text, pos, options);
        // A named child is kept even when its parse failed, so a partial tree stays readable.
        if (!child->name.empty())
            children.push_back(std::move(child));
        if (!next) {
            // Without requireWholeText, running out of children is a plain stop and leaves no
            // error.
            if (options.requireWholeText && !options.hasError)
                Fail(options, pos, XML_ERROR_CUT, FillText("The text ends before </%s>.", {name}));
            return std::nullopt;
        }
        pos = *next;

        // The end tag's name is read after optional white space up to a blank or ">", and compared
        // with case.
        if (text.compare(pos, 2, "</") == 0) {
            size_t start = SkipWhiteSpace(text, pos + 2);
            size_t end = text.find_first_of(" >", start);
            if (end == npos) {
                Fail(options, pos, XML_ERROR_END_TAG, FillText("it must be closed with </%s>", {name}));
                return std::nullopt;
            }
            std::string_view endName = text.substr(start, end - start);
            if (endName == name)
                return end + 1;
            // When accepted, a foreign end tag is consumed and reading this element's children
            // goes on.
            if (!options.acceptMismatchedEndTags) {
                Fail(options, pos, XML_ERROR_MISMATCH, FillText("'<%s> ... </%s>' is not wel-formed.", {name, endName}));
                return std::nullopt;
            }
            pos = end + 1;
        } else if (pos < text.size() && IsBlank(value) && text[pos] != '<') {
            pos = ParseText(text, pos, options);
        }
    }
    // The loop ends only when the text runs out before the end tag.
    if (options.requireWholeText) {
        Fail(options, pos, XML_ERROR_CUT, FillText("The text ends before </%s>.", {name}));
        return std::nullopt;
    }
    return pos;
}

bool XmlElement::ParseAttributes(std::string_view text, size_t& pos, XmlParseOptions& options)
{
    const char escape = options.escapeChar;
    auto insideTag = [&](size_t at) { return Fail(options, at, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."); };
    for (;;) {
        pos = SkipWhiteSpace(text, pos);
        if (pos >= text.size())
            return insideTag(pos);
        // The ">" or "/" stays at pos for Parse to read.
        if (text[pos] == '>' || text[pos] == '/')
            return true;
        // An attribute name runs to the next blank or "=".
        size_t nameEnd = text.find_first_of(" =", pos);
        if (nameEnd == npos)
            return Fail(options, pos, XML_ERROR_ATTRIBUTE, FillText("<%s> attribute has error ", {name}));
        // The attribute is added before its value is read, so one without "=" keeps an empty
        // value.
        attributes.push_back(XmlAttribute{std::string(text.substr(pos, nameEnd - pos)), {}, this});
        pos = SkipWhiteSpace(text, nameEnd);
        if (pos >= text.size())
            return insideTag(pos);
        if (text[pos] != '=')
            continue; // an attribute without a value; the next one begins here
        pos = SkipWhiteSpace(text, pos + 1);
        if (pos >= text.size())
            return insideTag(pos);
        // Either quote may open a value, and only the same quote closes it; a bare value ends at a
        // blank or ">".
        const bool quoted = text[pos] == '"' || text[pos] == '\'';
        const size_t start = quoted ? pos + 1 : pos;
        const size_t end = quoted ? FindUnescaped(text, start, text.substr(pos, 1), escape)
                                  : FindUnescaped(text, start, " >", escape);
        // A missing closing quote or end is reported at the end of the text.
        if (end == npos)
            return insideTag(text.size());
        attributes.back().value = CookValue(text.substr(start, end - start), options);
        pos = quoted ? end + 1 : end; // step over a closing quote
    }
}

std::string XmlElement::GetTextValue(const XmlTextOptions& options) const
{
    // A comment adds nothing, neither alone nor inside its parent's text.
    if (kind == Kind::Comment)
        return {};
    if (kind == Kind::CData)
        return value;
    std::string text;
    // Children's texts come first and the node's own value last, so <a>x<b>y</b></a> reads as yx.
    for (const auto& child : children)
        text += child->GetTextValue(XmlTextOptions::Default());
    text += options.encodeEntities && options.entities ? options.entities->Encode(value) : value;
    return text;
}

const XmlElement* XmlElement::FindChildElement(std::string_view childName) const
{
    for (const auto& child : children) {
        // Names compare exactly, with case; a section node can be found by "#COMMENT" or "#CDATA".
        if (child->name == childName)
            return child.get();
    }
    return nullptr;
}

std::vector<const XmlElement*> XmlElement::CollectChildElements(std::string_view childName) const
{
    std::vector<const XmlElement*> found;
    for (const auto& child : children) {
        if (child->name == childName)
            found.push_back(child.get());
    }
    return found;
}

const XmlAttribute* XmlElement::FindIdAttribute() const
{
    for (const XmlAttribute& attribute : attributes) {
        // Only an attribute named exactly "id" counts, and the first one wins.
        if (attribute.name == "id")
            return &attribute;
    }
    return nullptr;
}

} // namespace brevik
