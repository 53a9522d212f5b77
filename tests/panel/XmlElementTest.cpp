/*
 * Tests XmlElement's parser: Parse takes a text, a start offset and options, fills the element
 * tree, and returns the offset just past what it read, or nothing after an error. Errors are
 * reported through the options object as a flag, a code, a text and a position, and only the first
 * one is kept. The tests cover child and attribute back pointers, escapes and entities, comments
 * and CDATA as children, documents that simply stop, the error codes, the depth limit and the
 * shared entity table.
 */
#include "panel/XmlElement.h"

#include <gtest/gtest.h>

using namespace brevik;

namespace {

// Keeps root, options and end together, since Parse reports its errors through the options object.
struct Parsed {
    XmlElement root;
    XmlParseOptions options;
    std::optional<size_t> end;

    explicit Parsed(std::string_view text, bool acceptMismatched = false)
    {
        options.acceptMismatchedEndTags = acceptMismatched;
        end = root.Parse(text, 0, options);
    }
};

} // namespace

TEST(XmlElement, ReadsNestedElementsAndTheirTexts)
{
    Parsed p("<a><b>x</b></a>");
    ASSERT_FALSE(p.options.hasError);
    // 15 is the length of the whole text, "<a>" 3 + "<b>" 3 + "x" 1 + "</b>" 4 + "</a>" 4, so end
    // is the offset just past the root's end tag.
    EXPECT_EQ(p.end, 15u);
    EXPECT_EQ(p.root.name, "a");
    ASSERT_EQ(p.root.children.size(), 1u);
    EXPECT_EQ(p.root.children[0]->name, "b");
    EXPECT_EQ(p.root.children[0]->value, "x");
    EXPECT_EQ(p.root.children[0]->parent, &p.root);
    EXPECT_EQ(p.root.FindChildElement("b"), p.root.children[0].get());
    // Names are compared with letter case.
    EXPECT_EQ(p.root.FindChildElement("B"), nullptr);
}

TEST(XmlElement, KeepsOnlyTheFirstTextOfAnElement)
{
    // The "y" after the child element is dropped.
    Parsed p("<a>x<b/>y</a>");
    ASSERT_FALSE(p.options.hasError);
    EXPECT_EQ(p.root.value, "x");
    ASSERT_EQ(p.root.children.size(), 1u);
    EXPECT_TRUE(p.root.children[0]->value.empty());
}

TEST(XmlElement, ReadsAttributesWithAndWithoutValues)
{
    // Values can be double-quoted, single-quoted or bare; a name alone gets an empty value, and
    // blanks may stand around "=".
    Parsed p("<a x=\"1\" y z = 'two words' w=bare>t</a>");
    ASSERT_FALSE(p.options.hasError);
    ASSERT_EQ(p.root.attributes.size(), 4u);
    const std::pair<const char*, const char*> expected[] = {{"x", "1"}, {"y", ""}, {"z", "two words"}, {"w", "bare"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(p.root.attributes[i].name, expected[i].first);
        EXPECT_EQ(p.root.attributes[i].value, expected[i].second);
        EXPECT_EQ(p.root.attributes[i].parent, &p.root);
    }
    EXPECT_EQ(p.root.value, "t");
}

TEST(XmlElement, ALoneAttributeNameBeforeTheTagEndRunsOn)
{
    // Only a blank or "=" ends a name, so "y>t</a>" is one name; with nothing behind, error 4.
    Parsed runsOn("<a y>t</a> z=1>");
    // The '>' after "z=1" ends the tag, so this text parses without error.
    EXPECT_FALSE(runsOn.options.hasError);
    ASSERT_EQ(runsOn.root.attributes.size(), 2u);
    EXPECT_EQ(runsOn.root.attributes[0].name, "y>t</a>");
    EXPECT_EQ(runsOn.root.attributes[1].value, "1");

    Parsed never("<a y>t</a>");
    EXPECT_TRUE(never.options.hasError);
    EXPECT_EQ(never.options.errorCode, XML_ERROR_ATTRIBUTE);
    EXPECT_EQ(never.options.errorText, "<a> attribute has error ");
}

TEST(XmlElement, EscapesAndEntitiesInValues)
{
    // Inside quotes a backslash takes the next character as it is; "&ampx" has no ';' and is left
    // undecoded.
    Parsed p(R"(<a q='it\'s' d="a\\b" e="&lt;&amp;&gt;">&lt;word&gt; &ampx</a>)");
    ASSERT_FALSE(p.options.hasError);
    EXPECT_EQ(p.root.attributes[0].value, "it's");
    EXPECT_EQ(p.root.attributes[1].value, "a\\b");
    EXPECT_EQ(p.root.attributes[2].value, "<&>");
    EXPECT_EQ(p.root.value, "<word> &ampx");
    // GetTextValue encodes by default, so the '&' of "&ampx" becomes "&amp;" again.
    EXPECT_EQ(p.root.GetTextValue(), "&lt;word&gt; &amp;ampx");
    XmlTextOptions plain;
    plain.encodeEntities = false;
    EXPECT_EQ(p.root.GetTextValue(plain), "<word> &ampx");
}

TEST(XmlElement, OptionsChangeHowValuesAreTaken)
{
    XmlElement root;
    XmlParseOptions options;
    // trimValues strips blanks around values, decodeEntities off keeps "&amp;", and escape char
    // '\0' turns escapes off, so "\\n" stays two characters.
    options.trimValues = true;
    options.decodeEntities = false;
    options.escapeChar = '\0';
    root.Parse("<a v=\" x \">  &amp;\\n  </a>", 0, options);
    ASSERT_FALSE(options.hasError);
    EXPECT_EQ(root.attributes[0].value, "x");
    EXPECT_EQ(root.value, "&amp;\\n");
}

TEST(XmlElement, CommentsAndCDataBetweenChildrenBecomeChildren)
{
    // The declaration and the comment before the root are skipped; the root is the first element.
    Parsed p("<?xml version=\"1.0\"?><!-- top --><a>t<!-- inner --><b>1</b><![CDATA[<raw>&amp;]]></a>");
    ASSERT_FALSE(p.options.hasError);
    EXPECT_EQ(p.root.name, "a");
    ASSERT_EQ(p.root.children.size(), 3u);
    EXPECT_EQ(p.root.children[0]->name, "#COMMENT");
    EXPECT_EQ(p.root.children[0]->value, " inner ");
    EXPECT_EQ(p.root.children[0]->kind, XmlElement::Kind::Comment);
    EXPECT_EQ(p.root.children[1]->name, "b");
    EXPECT_EQ(p.root.children[2]->name, "#CDATA");
    EXPECT_EQ(p.root.children[2]->value, "<raw>&amp;");
    // Children come first, then the element's own text; a comment adds nothing.
    EXPECT_EQ(p.root.GetTextValue(), "1<raw>&amp;t");
    EXPECT_EQ(p.root.CollectChildElements("b").size(), 1u);
}

TEST(XmlElement, FindsTheIdAttributeByExactName)
{
    Parsed p("<name ID=\"1\" id=\"3\" id=\"4\">Network</name>");
    ASSERT_NE(p.root.FindIdAttribute(), nullptr);
    // Only "id" in lower case matches, and of two such attributes the first one is taken.
    EXPECT_EQ(p.root.FindIdAttribute()->value, "3");
}

// Documents and how they end: cleanly, at a plain stop, or with the first error.
TEST(XmlElement, ReportsTheFirstErrorWithItsCodeAndText)
{
    // Elements still open at the end of the text are a plain stop, not an error;
    // acceptMismatchedEndTags lets "</b>" close "<a>".
    struct Case {
        const char* text;
        bool acceptMismatched;
        int code; // 0: no error
        const char* errorText;
    } cases[] = {
        {"<a>text", false, 0, ""},
        {"<a><b>x</b>", false, 0, ""},
        {"no tags at all", false, 0, ""},
        {"", false, 0, ""},
        {"<a><!-- open comment", false, 0, ""},
        {"<a></b>", false, XML_ERROR_MISMATCH, "'<a> ... </b>' is not wel-formed."},
        {"<a>x</b></a>", true, 0, ""},
        {"<a / >", false, XML_ERROR_NOT_CLOSED, "Element must be closed."},
        {"<a/", false, XML_ERROR_NOT_CLOSED, "Element must be closed."},
        {"<a></a", false, XML_ERROR_END_TAG, "it must be closed with </a>"},
        {"<a><b></b", false, XML_ERROR_END_TAG, "it must be closed with </b>"},
        {"<a x", false, XML_ERROR_ATTRIBUTE, "<a> attribute has error "},
        // A text that ends inside a tag is not a partial document.
        {"<", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a ", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a x=", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a x=\"1", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a x=\"1\"", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<a x=1", false, XML_ERROR_INSIDE_TAG, "The text ends inside a tag."},
        {"<map><section><name id=\"1\">Net</name></section><sub", false, XML_ERROR_INSIDE_TAG,
         "The text ends inside a tag."},
    };
    for (const Case& c : cases) {
        Parsed p(c.text, c.acceptMismatched);
        EXPECT_EQ(p.options.hasError, c.code != 0) << c.text;
        EXPECT_EQ(p.options.errorCode, c.code) << c.text;
        EXPECT_EQ(p.options.errorText, c.errorText) << c.text;
        // end is empty only when there was an error; a plain stop still returns an offset.
        if (c.code)
            EXPECT_FALSE(p.end.has_value()) << c.text;
    }
}

TEST(XmlElement, KeepsWhatWasReadBeforeAStop)
{
    // The children read before the stop are kept, and so is the text of the element still open.
    Parsed p("<a><b>1</b><c>2");
    EXPECT_FALSE(p.options.hasError);
    ASSERT_EQ(p.root.children.size(), 2u);
    EXPECT_EQ(p.root.children[1]->value, "2");
}

TEST(XmlElement, TheFirstErrorWins)
{
    Parsed p("<a><b></c></a></d>");
    EXPECT_EQ(p.options.errorCode, XML_ERROR_MISMATCH);
    EXPECT_EQ(p.options.errorText, "'<b> ... </c>' is not wel-formed.");
    // 6 is the offset of "</c>", just past "<a><b>".
    EXPECT_EQ(p.options.errorPosition, 6u);
}

TEST(XmlElement, RefusesNestingDeeperThanTheLimitInsteadOfOverflowing)
{
    // Builds depth opening tags, then as many closing tags.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e>";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    // Exactly kMaxDepth levels are accepted.
    Parsed fits(nested(XmlElement::kMaxDepth));
    EXPECT_FALSE(fits.options.hasError);

    Parsed tooDeep(nested(100000));
    // Nesting this deep must end with XML_ERROR_TOO_DEEP before it overflows the stack.
    EXPECT_EQ(tooDeep.options.errorCode, XML_ERROR_TOO_DEEP);
}

TEST(XmlEntityTable, DecodesAndEncodesTheFiveReferences)
{
    const XmlEntityTable& table = XmlEntityTable::Default();
    // A reference without its ';' is left as it is.
    EXPECT_EQ(table.Decode("&amp;&quot;&apos;&lt;&gt;&amp &lt"), "&\"'<>&amp &lt");
    // Decoding is a single pass, so "&amp;lt;" gives "&lt;" and not "<".
    EXPECT_EQ(table.Decode("&amp;lt;"), "&lt;");
    EXPECT_EQ(table.Encode("a&b \"c\" 'd' <e>"), "a&amp;b &quot;c&quot; &apos;d&apos; &lt;e&gt;");
}
