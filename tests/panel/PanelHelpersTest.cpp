/*
 * Checks the panel's helpers against tables of inputs and expected results: splitting text on
 * delimiter characters, validating dotted addresses, reading leading integers, turning property
 * values into text, filling "%s" places, and finding, testing, copying and locating files. File
 * tests work in a TempDir that each test makes for itself. The copy tests share a fixture whose
 * source file holds a carriage return, a zero byte and a 0xff byte, so a copy that alters line
 * ends or stops at a zero would fail. The install-path test writes a machine hive and reloads the
 * registry before looking keys up.
 */
#include "panel/PanelHelpers.h"

#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace brevik;

using testsupport::TempDir;

TEST(SplitString, KeepsOnlyNonEmptyPiecesInOrder)
{
    // Runs of delimiters collapse, so "=" and "" give no pieces, and any character in the
    // delimiter string splits.
    struct Case {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a==b", "=", {"a", "b"}},
        {"=", "=", {}},
        {"", "=", {}},
        {"..1..2.", ".", {"1", "2"}},
        {"a=b;c", "=;", {"a", "b", "c"}},
        {"no delimiter", "=", {"no delimiter"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces;
        SplitString(c.text, pieces, c.delimiters);
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

// SplitString appends rather than clearing the vector, so "x" stays in front of the new pieces.
TEST(SplitString, AppendsToWhatTheArrayHolds)
{
    std::vector<std::string> pieces{"x"};
    SplitString("a,b", pieces, ",");
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "a", "b"}));
}

// Parts of up to three digits with leading zeros pass, but "0001" fails; a 20-digit part is
// rejected rather than wrapping into range.
TEST(IsValidIPAddress, AcceptsDottedQuadsAndHandsBackTheTrimmedText)
{
    struct Case {
        const char* text;
        bool valid;
        const char* trimmed;
    } cases[] = {
        {"0.0.0.0", true, "0.0.0.0"},
        {"255.255.255.255", true, "255.255.255.255"},
        {"  192.168.0.10\t", true, "192.168.0.10"},
        {"010.000.000.001", true, "010.000.000.001"},
        {"256.1.1.1", false, ""},
        {"1.2.3", false, ""},
        {"1.2.3.4.5", false, ""},
        {"1.2.3.x", false, ""},
        {"+1.2.3.4", false, ""},
        {"1..2.3.4", false, ""},
        {".1.2.3.4", false, ""},
        {"1.2.3.4.", false, ""},
        {"0001.2.3.4", false, ""},
        {"1. 2.3.4", false, ""},
        {"", false, ""},
        {"   ", false, ""},
        {"99999999999999999999.1.1.1", false, ""},
    };
    for (const Case& c : cases) {
        // The out-parameter starts as "unchanged" to show that a rejected input leaves it
        // untouched, while a valid one receives the address without the blanks around it.
        std::string trimmed = "unchanged";
        EXPECT_EQ(IsValidIPAddress(c.text, &trimmed), c.valid) << c.text;
        EXPECT_EQ(trimmed, c.valid ? c.trimmed : "unchanged") << c.text;
    }
}

TEST(LeadingInteger, ReadsLikeAtoiButStopsAtTheEndsOfInt)
{
    // Out-of-range text clamps to the ends of int: "99999999999" gives 2147483647. "0x1F" gives 0
    // because reading stops at the "x".
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},       {"  -5x", -5},  {"+7", 7},        {"x1", 0},
        {"", 0},          {"0x1F", 0},    {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
}

TEST(VariantToString, GivesEachKindAsText)
{
    // An empty PropertyValue gives "", and true is written "True". The largest uint64 prints
    // whole, so unsigned values are not read back as signed.
    EXPECT_EQ(VariantToString(PropertyValue{}), "");
    EXPECT_EQ(VariantToString(PropertyValue{std::int64_t{-12}}), "-12");
    EXPECT_EQ(VariantToString(PropertyValue{std::uint64_t{18446744073709551615u}}), "18446744073709551615");
    EXPECT_EQ(VariantToString(PropertyValue{true}), "True");
    EXPECT_EQ(VariantToString(PropertyValue{std::string("10.0.0.1")}), "10.0.0.1");
}

TEST(FillText, FillsEachPlaceInOrder)
{
    // A filled-in "%s" is not filled again, and a place with no argument left stays "%s".
    EXPECT_EQ(FillText("'<%s> ... </%s>'", {"a", "b"}), "'<a> ... </b>'");
    EXPECT_EQ(FillText("%s and %s", {"%s"}), "%s and %s");
}

TEST(GetProgramDir, IsTheFolderOfTheRunningProgram)
{
    std::string dir = GetProgramDir();
    ASSERT_FALSE(dir.empty());
    // The folder has no trailing slash and holds the test binary itself, panel_tests.
    EXPECT_NE(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "panel_tests"));
}

TEST(FileExists, IsTrueForFilesOnly)
{
    TempDir dir;
    std::string file = dir.write("env.sh", "export A=1\n");
    std::filesystem::create_directory(dir.file("folder"));
    // A symlink counts by its target: a link to a file is true, and a link to a missing file is
    // false.
    std::filesystem::create_symlink(file, dir.file("link.sh"));
    std::filesystem::create_symlink(dir.file("gone"), dir.file("dangling.sh"));

    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(dir.file("link.sh")));
    EXPECT_FALSE(FileExists(dir.file("dangling.sh")));
    EXPECT_FALSE(FileExists(dir.file("folder")));
    EXPECT_FALSE(FileExists(dir.file("missing.sh")));
    EXPECT_FALSE(FileExists(""));
    // A mask matches as a file search does: any case, "*" and "?" only.
    EXPECT_TRUE(FileExists(dir.file("*.SH")));
    EXPECT_TRUE(FileExists(dir.file("env.?h")));
    EXPECT_FALSE(FileExists(dir.file("fold*")));
    EXPECT_FALSE(FileExists(dir.file("*.xml")));
}

class CopyFileContentsTest : public ::testing::Test {
protected:
    TempDir dir;
    const std::string bytes = std::string("#!/bin/sh\r\nexport A=1\n") + '\0' + "binary\xff" + std::string(1000, 'x');
    // This initializer uses dir and bytes, so those two members must stay declared above it.
    std::string source = dir.write("source.sh", bytes);
};

TEST_F(CopyFileContentsTest, CopiesTheBytesExactly)
{
    std::string target = dir.file("copy.sh");
    // Success is 1 and failure is 0; the destination comes first, the source second.
    EXPECT_EQ(CopyFileContents(target, source), 1);
    EXPECT_EQ(testsupport::readFile(target), bytes);

    testsupport::writeFile(target, "old contents, longer than nothing");
    EXPECT_EQ(CopyFileContents(target, source), 1);
    EXPECT_EQ(testsupport::readFile(target), bytes);
}

TEST_F(CopyFileContentsTest, LeavesAFileCopiedOntoItselfWhole)
{
    std::filesystem::create_symlink(source, dir.file("link.sh"));
    std::filesystem::create_hard_link(source, dir.file("hard.sh"));
    // Each path reaches the same file, by itself, through "./", a symlink and a hard link. Copying
    // either way must leave the bytes whole, so the file's contents must not be lost before they
    // are read.
    for (const std::string& other : {source, dir.str() + "/./source.sh", dir.file("link.sh"), dir.file("hard.sh")}) {
        EXPECT_EQ(CopyFileContents(other, source), 1) << other;
        EXPECT_EQ(CopyFileContents(source, other), 1) << other;
        EXPECT_EQ(testsupport::readFile(source), bytes) << other;
    }
}

TEST_F(CopyFileContentsTest, FailsWithoutTouchingTheDestination)
{
    std::string target = dir.write("target.sh", "keep me");
    // A missing source, empty names and a missing folder all give 0, and the existing target still
    // reads "keep me".
    EXPECT_EQ(CopyFileContents(target, dir.file("missing.sh")), 0);
    EXPECT_EQ(CopyFileContents("", source), 0);
    EXPECT_EQ(CopyFileContents(target, ""), 0);
    EXPECT_EQ(CopyFileContents(dir.file("no/such/folder/copy.sh"), source), 0);
    EXPECT_EQ(testsupport::readFile(target), "keep me");
}

TEST(GetInstallPath, ReadsTheValueOfAMachineKeyOrGivesTheFallback)
{
    testsupport::ScopedHives hives;
    testsupport::writeFile(hives.machine(),
                           "REGEDIT4\n\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Quelmar Electronics\\Kelvane]\n"
                           "\"InstallPath\"=\"/opt/kelvane \t \"\n\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Quelmar Electronics\\Bytes]\n"
                           "\"InstallPath\"=hex:2f,6f,70,74,20,00,78\n\n"
                           "[HKEY_LOCAL_MACHINE\\Software\\Quelmar Electronics\\Other]\n"
                           "\"Version\"=\"1\"\n");
    // Reloading makes the lookups below see the hive just written.
    platform::reloadRegistry();

    // Key names match in any case, and trailing blanks and tabs are dropped from the value. A key
    // without InstallPath gives the fallback, as does a missing key.
    EXPECT_EQ(GetInstallPath("Software\\Quelmar Electronics\\Kelvane", ""), "/opt/kelvane");
    EXPECT_EQ(GetInstallPath("software\\quelmar electronics\\kelvane", ""), "/opt/kelvane");
    EXPECT_EQ(GetInstallPath("Software\\Quelmar Electronics\\Bytes", ""), "/opt");
    EXPECT_EQ(GetInstallPath("Software\\Quelmar Electronics\\Other", "c:\\"), "c:\\");
    EXPECT_EQ(GetInstallPath("Software\\Quelmar Electronics\\Ferrolite", "none"), "none");
    platform::reloadRegistry();
}
