// A hand-written hive text changed in place: each change touches only its own lines, the
// rest (comments, blank lines, order, line ends) stays byte for byte, and the text reads back
// as the tree the changes made.
#include "platform/RegFileDocument.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every key header in these texts must start with this root name to be read.
const char* const kRoot = "HKEY_CURRENT_USER";

// Written as a person would: comments, keys out of order, a key opened twice, a value set
// twice, a hex list continued over two lines.
const char* const kHandWritten = "REGEDIT4\n"
                                 "\n"
                                 "; my settings, kept by hand\n"
                                 "[HKEY_CURRENT_USER\\Zeta]\n"
                                 "\"b\"=\"2\"\n"
                                 "; a is my favourite\n"
                                 "\"a\"=dword:00000001\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\Alpha\\Child]\n"
                                 "\"bin\"=hex:01,02,\\\n"
                                 "  03\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\Zeta]\n"
                                 "\"b\"=\"again\"\n"
                                 "\n"
                                 "; the end\n";

// Builds a SetValue change carrying a string value.
RegChange set(std::vector<std::string> path, std::string name, std::string text)
{
    return {RegChange::Kind::SetValue, std::move(path), {std::move(name), RegType::String, std::move(text), 0}};
}
// Builds a SetValue change carrying a DWORD. The text part is left empty.
RegChange setDword(std::vector<std::string> path, std::string name, uint32_t value)
{
    return {RegChange::Kind::SetValue, std::move(path), {std::move(name), RegType::Dword, "", value}};
}
// Only the value's name matters for a delete. Its type and contents are filled in only to complete
// the struct.
RegChange deleteValue(std::vector<std::string> path, std::string name)
{
    return {RegChange::Kind::DeleteValue, std::move(path), {std::move(name), RegType::String, "", 0}};
}
// Key changes carry no value.
RegChange deleteKey(std::vector<std::string> path) { return {RegChange::Kind::DeleteKey, std::move(path), {}}; }
RegChange createKey(std::vector<std::string> path) { return {RegChange::Kind::CreateKey, std::move(path), {}}; }

// Replaces the first occurrence only. If from is missing, the test fails but the text is returned
// unchanged so the case still runs.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// One hand-written text, the changes applied to it in order, and the exact text expected
// afterwards.
struct EditCase {
    const char* name;
    std::string text;
    std::vector<RegChange> changes;
    std::string expected;
};

class RegFileEdit : public testing::TestWithParam<EditCase> {};

// Beyond the exact bytes, the edited text is parsed afresh and its tree, once formatted, must
// equal the document's own tree. This proves the kept text and the in-memory tree agree.
TEST_P(RegFileEdit, TouchesOnlyItsOwnLinesAndReadsBackAsTheTree)
{
    RegFileDocument document(GetParam().text, kRoot);
    ASSERT_TRUE(document.problems().empty());
    for (const RegChange& change : GetParam().changes)
        document.apply(change);
    EXPECT_EQ(document.text(), GetParam().expected);

    RegFileContents back = parseRegFile(document.text(), kRoot);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(formatRegFile(back.tree, kRoot), formatRegFile(document.tree(), kRoot));
}

// Held as a std::string so that replaced and + can build each expected text from it.
const std::string kText = kHandWritten;

// Names match regardless of case, so {"zeta"} with "A" rewrites "a". Of a value set twice, the
// line read last is rewritten. New values follow the last line of the key's last section. New keys
// are added at the end after a blank line. A key known only from a child's header gets its own
// header. A deleted value loses every line that sets it, and a deleted key loses all its sections
// with their blank lines. New lines copy the text's own line ends, and a lone final \r counts as
// one.
INSTANTIATE_TEST_SUITE_P(
    Changes, RegFileEdit,
    testing::Values(
        EditCase{"ValueSetInPlace", kText, {setDword({"zeta"}, "A", 7)},
                 replaced(kText, "\"a\"=dword:00000001", "\"a\"=dword:00000007")},
        EditCase{"ValueSetTwiceRewritesTheLineReadLast", kText, {set({"Zeta"}, "b", "new")},
                 replaced(kText, "\"b\"=\"again\"", "\"b\"=\"new\"")},
        EditCase{"ContinuedHexListBecomesOneLine", kText,
                 {{RegChange::Kind::SetValue, {"Alpha", "Child"}, {"bin", RegType::Binary, "\x09", 0}}},
                 replaced(kText, "\"bin\"=hex:01,02,\\\n  03\n", "\"bin\"=hex:09\n")},
        EditCase{"NewValueFollowsTheLastLineOfItsKey", kText, {set({"Zeta"}, "c", "3"), set({"Zeta"}, "d", "4")},
                 replaced(kText, "\"b\"=\"again\"\n", "\"b\"=\"again\"\n\"c\"=\"3\"\n\"d\"=\"4\"\n")},
        EditCase{"NewKeyGoesAtTheEnd", kText, {set({"New", "Deep"}, "x", "1"), createKey({"Empty"})},
                 kText + "\n[HKEY_CURRENT_USER\\New\\Deep]\n\"x\"=\"1\"\n\n[HKEY_CURRENT_USER\\Empty]\n"},
        EditCase{"ValueOfAKeyNamedOnlyByItsChildOpensTheKey", kText, {set({"ALPHA"}, "v", "1")},
                 kText + "\n[HKEY_CURRENT_USER\\Alpha]\n\"v\"=\"1\"\n"},
        EditCase{"RootValueOpensTheRoot", kText, {set({}, "", "default")},
                 kText + "\n[HKEY_CURRENT_USER]\n@=\"default\"\n"},
        EditCase{"DeletedValueTakesEveryLineThatSetsIt", kText, {deleteValue({"Zeta"}, "B")},
                 replaced(replaced(kText, "\"b\"=\"2\"\n", ""), "\"b\"=\"again\"\n", "")},
        EditCase{"DeletedKeyTakesItsSectionsAndTheirBlankLines", kText, {deleteKey({"Zeta"})},
                 "REGEDIT4\n\n; my settings, kept by hand\n[HKEY_CURRENT_USER\\Alpha\\Child]\n\"bin\"=hex:01,02,\\\n"
                 "  03\n\n; the end\n"},
        EditCase{"KeyNamedOnlyByADeletedChildStays", kText, {deleteKey({"Alpha", "Child"})},
                 replaced(kText, "[HKEY_CURRENT_USER\\Alpha\\Child]\n\"bin\"=hex:01,02,\\\n  03\n\n", "") +
                     "\n[HKEY_CURRENT_USER\\Alpha]\n"},
        EditCase{"DeletedThenSetAgainGoesLast", kText, {deleteValue({"Zeta"}, "b"), set({"Zeta"}, "b", "back")},
                 replaced(replaced(kText, "\"b\"=\"2\"\n", ""), "\"b\"=\"again\"\n", "\"b\"=\"back\"\n")},
        EditCase{"WindowsLineEndsAreKeptAndUsedForNewLines",
                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"1\"\r\n",
                 {set({"A"}, "x", "2"), set({"A"}, "y", "3"), createKey({"B"})},
                 "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\"x\"=\"2\"\r\n\"y\"=\"3\"\r\n\r\n[HKEY_CURRENT_USER\\B]\r\n"},
        EditCase{"LastLineWithoutALineEnd", "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"", {set({"A"}, "y", "2")},
                 "REGEDIT4\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n"},
        EditCase{"LastLineEndingInOnlyTheReturnOfAWindowsLineEnd", "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r",
                 {set({"A"}, "y", "2")}, "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"y\"=\"2\"\r\n"},
        EditCase{"NothingToKeepIsWrittenInTheStandardForm", "", {set({"A"}, "x", "1")},
                 "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\n"},
        EditCase{"ExistingKeyCreatedAgainChangesNothing", kText, {createKey({"zeta"}), createKey({"Alpha"})}, kText}),
    testsupport::CaseName());

TEST(RegFileDocument, ATextWithBadLinesIsWrittenWholeFromWhatCouldBeRead)
{
    // The "x"=oops line is the one problem. After any change the whole text is rewritten from the
    // tree: the comment and the bad value are dropped, and key A sorts before B.
    RegFileDocument document("REGEDIT4\n; kept?\n[HKEY_CURRENT_USER\\B]\n\"x\"=oops\n\"y\"=\"1\"\n", kRoot);
    ASSERT_EQ(document.problems().size(), 1u);
    document.apply(set({"A"}, "z", "2"));
    EXPECT_EQ(document.text(), formatRegFile(document.tree(), kRoot));
    EXPECT_EQ(document.text(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"z\"=\"2\"\n\n[HKEY_CURRENT_USER\\B]\n\"y\"=\"1\"\n\n");
}

} // namespace
