// The REGEDIT4 text form: what is written reads back the same, and every kind of bad line is
// reported with its line number and skipped while the good lines around it are kept.
#include "platform/RegFileFormat.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Root name that formatRegFile writes and parseRegFile requires at the start of each key header.
const char* kRoot = "HKEY_CURRENT_USER";

// Null when either the key or the value is missing.
const RegValue* valueAt(const RegistryTree& tree, std::vector<std::string> path, const std::string& name)
{
    const RegistryTree::Key* key = tree.find(path);
    return key ? key->value(name) : nullptr;
}

// One key exercises each value type along with escapes, the default value, an empty binary, a name
// holding a quote and a backslash, and a key with no values.
TEST(RegFileFormat, WrittenTextReadsBackWithTypesEscapesAndOrder)
{
    RegistryTree tree;
    RegistryTree::Key& key = tree.create({"Software", "Quelmar", "Tessaly"});
    key.setValue({"zeta", RegType::String, "C:\\Kit \"new\"\nsecond line\r", 0});
    key.setValue({"alpha", RegType::Dword, "", 0xdeadbeef});
    key.setValue({"Bar State", RegType::Binary, std::string("\x00\x01\xff", 3), 0});
    key.setValue({"", RegType::String, "default", 0});
    key.setValue({"empty", RegType::Binary, "", 0});
    key.setValue({"quote\"in\\name", RegType::String, "", 0});
    tree.create({"Software", "Empty Key"});

    std::string text = formatRegFile(tree, kRoot);
    // rfind at 0 tests that the text starts with the REGEDIT4 header and a blank line.
    EXPECT_EQ(text.rfind("REGEDIT4\n\n", 0), 0u);
    EXPECT_NE(text.find("\"alpha\"=dword:deadbeef\n"), std::string::npos);
    EXPECT_NE(text.find("\"Bar State\"=hex:00,01,ff\n"), std::string::npos);
    EXPECT_NE(text.find("@=\"default\"\n"), std::string::npos);
    // Backslash, quote, newline and carriage return are each written as a backslash escape, so
    // every value stays on one line.
    EXPECT_NE(text.find("\"zeta\"=\"C:\\\\Kit \\\"new\\\"\\nsecond line\\r\"\n"), std::string::npos);

    RegFileContents back = parseRegFile(text, kRoot);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(formatRegFile(back.tree, kRoot), text);
    // The lookup uses other letter cases than the ones written, so key paths match regardless of
    // case.
    const RegistryTree::Key* read = back.tree.find({"software", "QUELMAR", "tessaly"});
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->values().size(), 6u);
    // Values come back in the order they were set: zeta first and the quote-named one sixth.
    EXPECT_EQ(read->values()[0], key.values()[0]);
    EXPECT_EQ(read->values()[2].bytes, std::string("\x00\x01\xff", 3));
    EXPECT_EQ(read->values()[5].name, "quote\"in\\name");
    EXPECT_NE(back.tree.find({"Software", "Empty Key"}), nullptr);
}

// Subkeys go out sorted by their upper-cased names, not in creation order.
TEST(RegFileFormat, SubKeysAreWrittenSortedWithoutRegardToCase)
{
    RegistryTree tree;
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2", "_x"})
        tree.create({name});
    std::string text = formatRegFile(tree, kRoot);
    // Each name's position in the text. The order is Alpha before ALPHA2 as its prefix, and _x
    // last because '_' sorts after upper-case letters.
    std::vector<size_t> at;
    // As Windows orders them: upper-cased, so "_" comes after the letters.
    for (const char* name : {"Alpha]", "ALPHA2]", "beta]", "gamma]", "_x]"})
        at.push_back(text.find(std::string("HKEY_CURRENT_USER\\") + name));
    for (size_t i = 0; i < at.size(); ++i)
        ASSERT_NE(at[i], std::string::npos) << i;
    // Sorted positions mean the headers appeared in the listed order.
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << text;
}

TEST(RegFileFormat, AcceptsWindowsLineEndsCommentsAndContinuedHexLists)
{
    // A backslash ending a hex line joins the next line, and its leading blanks are ignored.
    // dword:1f shows that fewer than eight hex digits are accepted.
    std::string text = "REGEDIT4\r\n\r\n; a comment\r\n[HKEY_CURRENT_USER\\A]\r\n"
                       "\"bin\"=hex:01,02,\\\r\n  03,04\r\n\"d\"=dword:1f\r\n";
    RegFileContents c = parseRegFile(text, kRoot);
    EXPECT_TRUE(c.problems.empty());
    const RegValue* bin = valueAt(c.tree, {"A"}, "bin");
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(bin->bytes, std::string("\x01\x02\x03\x04", 4));
    const RegValue* d = valueAt(c.tree, {"a"}, "D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dword, 0x1fu);
}

// A bad line and the text its problem report must contain.
struct BadLine {
    const char* line;
    // Matched as a substring, so the report may say more than this.
    const char* what; // part of the problem's text
};

class RegFileBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(RegFileBadLine, IsReportedWithItsLineAndSkippedKeepingTheRest)
{
    std::string text = std::string("REGEDIT4\n\n[HKEY_CURRENT_USER\\Keep]\n\"before\"=\"1\"\n") + GetParam().line +
                       "\n[HKEY_CURRENT_USER\\Keep]\n\"after\"=dword:00000002\n";
    RegFileContents c = parseRegFile(text, kRoot);
    ASSERT_EQ(c.problems.size(), 1u) << GetParam().line;
    EXPECT_EQ(c.problems[0].line, 5);
    EXPECT_NE(c.problems[0].what.find(GetParam().what), std::string::npos) << c.problems[0].what;
    ASSERT_NE(valueAt(c.tree, {"Keep"}, "before"), nullptr);
    EXPECT_EQ(valueAt(c.tree, {"Keep"}, "before")->bytes, "1");
    ASSERT_NE(valueAt(c.tree, {"Keep"}, "after"), nullptr);
    EXPECT_EQ(valueAt(c.tree, {"Keep"}, "after")->dword, 2u);
    // Exactly two values show that the bad line added nothing to the key.
    EXPECT_EQ(c.tree.find({"Keep"})->values().size(), 2u);
}

// Nine dword digits are more than 32 bits hold. Typed hex such as hex(2) is refused as unsupported
// rather than unknown. HKEY_CURRENT_USERX is outside the root because the root name must end at a
// backslash or ']'.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegFileBadLine,
    testing::Values(BadLine{"this is not a registry line", "broken line"},
                    BadLine{"\"name\"=\"no closing quote", "unterminated string"},
                    BadLine{"\"no closing quote=\"x\"", "broken line"},
                    BadLine{"\"unterminated name", "unterminated string"},
                    BadLine{"\"n\"=\"text\" trailing", "text after the closing quote"},
                    BadLine{"\"n\"=dword:zz", "bad dword value"},
                    BadLine{"\"n\"=dword:123456789", "bad dword value"},
                    BadLine{"\"n\"=dword:", "bad dword value"},
                    BadLine{"\"n\"=hex:01,zz", "bad hex value"},
                    BadLine{"\"n\"=hex:01,,02", "bad hex value"},
                    BadLine{"\"n\"=hex(2):41,00", "unsupported value type"},
                    BadLine{"\"n\"=42", "unknown value type"},
                    BadLine{"\"n\" \"x\"", "no \"=\""},
                    BadLine{"[HKEY_CURRENT_USER\\Broken", "no closing \"]\""},
                    BadLine{"[HKEY_LOCAL_MACHINE\\Elsewhere]", "key outside HKEY_CURRENT_USER"},
                    BadLine{"[HKEY_CURRENT_USERX]", "key outside HKEY_CURRENT_USER"}));

TEST(RegFileFormat, ValuesOfABadKeyAreSkippedWithOneReport)
{
    RegFileContents c = parseRegFile("REGEDIT4\n[HKEY_CLASSES_ROOT\\X]\n\"a\"=\"1\"\n\"b\"=\"2\"\n[HKEY_CURRENT_USER\\Y]\n\"c\"=\"3\"\n", kRoot);
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_EQ(c.problems[0].line, 2);
    EXPECT_EQ(c.tree.find({"X"}), nullptr);
    EXPECT_NE(valueAt(c.tree, {"Y"}, "c"), nullptr);
}

TEST(RegFileFormat, MissingHeaderAndValueOutsideKeyAreReported)
{
    RegFileContents c = parseRegFile("\"loose\"=\"1\"\n[HKEY_CURRENT_USER\\K]\n\"v\"=\"2\"\n", kRoot);
    ASSERT_EQ(c.problems.size(), 2u);
    EXPECT_EQ(c.problems[0].line, 1);
    EXPECT_NE(c.problems[0].what.find("REGEDIT4"), std::string::npos);
    EXPECT_EQ(c.problems[1].line, 1);
    EXPECT_NE(c.problems[1].what.find("outside any key"), std::string::npos);
    EXPECT_NE(valueAt(c.tree, {"K"}, "v"), nullptr);
}

TEST(RegFileFormat, AnyNamesAndTextsSurviveWritingAndReading)
{
    // Names and texts built from the characters that mean something in the file.
    const std::string alphabet = "ab \\\"[]=@;:\n\r\t,#-";
    // A fixed seed makes every run build the same 200 trees.
    unsigned seed = 12345;
    // A linear congruential step that yields 15 bits each call.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    auto word = [&](bool keyName) {
        std::string w;
        for (unsigned n = 1 + next() % 6; n > 0; --n) {
            char c = alphabet[next() % alphabet.size()];
            // Key names cannot hold a backslash, which separates path parts, or line breaks, so
            // those become '_'.
            if (keyName && (c == '\\' || c == '\n' || c == '\r'))
                c = '_';
            w += c;
        }
        return w;
    };
    // Each round must give a text with no problems that formats back to exactly the same bytes.
    for (int round = 0; round < 200; ++round) {
        RegistryTree tree;
        RegistryTree::Key& key = tree.create({word(true), word(true)});
        key.setValue({word(false), RegType::String, word(false), 0});
        key.setValue({word(false), RegType::Binary, word(false), 0});
        key.setValue({word(false), RegType::Dword, "", next()});
        std::string text = formatRegFile(tree, kRoot);
        RegFileContents back = parseRegFile(text, kRoot);
        ASSERT_TRUE(back.problems.empty()) << text;
        ASSERT_EQ(formatRegFile(back.tree, kRoot), text);
    }
}

TEST(RegFileFormat, EmptyTextIsAnEmptyHive)
{
    // An empty text is not reported for its missing REGEDIT4 header.
    RegFileContents c = parseRegFile("", kRoot);
    EXPECT_TRUE(c.problems.empty());
    EXPECT_TRUE(c.tree.root().subKeys.empty());
}

} // namespace
