// The application profile on the user hive: where its sections live, and its typed entries.
#include "platform/Profile.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every test starts and ends with reloadRegistry, so no test reads another test's registry state
// held in memory.
class ProfileTest : public testing::Test {
protected:
    void SetUp() override { reloadRegistry(); }
    void TearDown() override { reloadRegistry(); }

    testsupport::ScopedHives hives;
    // Both names together form the application key Software\Quelmar\Tessaly that every section
    // lives under.
    Profile profile{"Quelmar", "Tessaly"};
};

TEST_F(ProfileTest, SectionsAreKeysBelowTheApplicationKeyAndTheEmptySectionIsThatKey)
{
    EXPECT_EQ(profile.applicationKeyPath(), "Software\\Quelmar\\Tessaly");
    // The empty section writes straight into the application key. A section holding a backslash,
    // such as TextEdit\PageSetup, becomes nested keys.
    ASSERT_EQ(profile.writeString("", "Version", "2.22"), kRegOk);
    ASSERT_EQ(profile.writeInt("TextEdit\\PageSetup", "LeftMargin", 1500), kRegOk);
    ASSERT_EQ(profile.writeInt("Settings", "wp.left", -8), kRegOk);

    // The settings store's own root is the same key: both see the same values.
    auto root = RegKey::open(Hive::CurrentUser, "SOFTWARE\\Quelmar\\Tessaly");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->readString("Version"), "2.22");
    auto page = RegKey::open(Hive::CurrentUser, "Software\\Quelmar\\Tessaly\\TextEdit\\PageSetup");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->readDword("LeftMargin"), 1500u);
    // Only direct children are listed: PageSetup stays under TextEdit, and Settings sorts before
    // TextEdit.
    EXPECT_EQ(root->subKeyNames(), (std::vector<std::string>{"Settings", "TextEdit"}));

    // Reloaded so the reads below come from the saved file. Section and entry names match
    // regardless of case.
    reloadRegistry();
    EXPECT_EQ(profile.getString("", "version"), "2.22");
    EXPECT_EQ(profile.getInt("textedit\\pagesetup", "LeftMargin", 0), 1500);
    // writeInt stores -8 as a DWORD, and getInt turns those 32 bits back into -8.
    EXPECT_EQ(profile.getInt("Settings", "wp.left", 0), -8); // negative integers survive the DWORD
}

// The default is returned for a missing entry, a missing section, or an entry of another type.
// getBinary gives an empty optional when the entry is a string.
TEST_F(ProfileTest, MissingOrOtherTypedEntriesGiveTheDefault)
{
    ASSERT_EQ(profile.writeString("Find In Files", "Text", "abc"), kRegOk);
    ASSERT_EQ(profile.writeBinary("Bar State", "Layout", {1, 2, 3}), kRegOk);
    EXPECT_EQ(profile.getString("Find In Files", "Missing", "dflt"), "dflt");
    EXPECT_EQ(profile.getString("No Section", "Text", "dflt"), "dflt");
    EXPECT_EQ(profile.getInt("Find In Files", "Text", 7), 7);
    EXPECT_EQ(profile.getString("Bar State", "Layout", "x"), "x");
    EXPECT_EQ(profile.getBinary("Bar State", "Layout"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_FALSE(profile.getBinary("Find In Files", "Text"));
    // Reading creates nothing.
    EXPECT_FALSE(profile.openSection("No Section"));
}

// Deleting "Tools" also removes its nested Tools\make and Tools\lint. The empty section is the
// application key itself, so deleting it is refused with kRegBadName and the key remains.
TEST_F(ProfileTest, EntriesAndSectionsAreDeleted)
{
    ASSERT_EQ(profile.writeString("Tools\\make", "command", "make"), kRegOk);
    ASSERT_EQ(profile.writeString("Tools\\lint", "command", "lint"), kRegOk);
    ASSERT_EQ(profile.writeString("Recent Project List", "project1", "/p/a.prj"), kRegOk);
    EXPECT_EQ(profile.deleteEntry("Recent Project List", "project1"), kRegOk);
    EXPECT_EQ(profile.getString("Recent Project List", "project1", "gone"), "gone");
    EXPECT_EQ(profile.deleteSection("Tools"), kRegOk);
    EXPECT_FALSE(profile.openSection("Tools\\make"));
    EXPECT_EQ(profile.deleteSection(""), kRegBadName);
    EXPECT_TRUE(profile.openSection(""));
}

TEST_F(ProfileTest, AnotherProfileKeyIsAnotherPlace)
{
    // A different company and application name give a separate key, so the first profile's
    // Settings never sees x.
    Profile branded("Acme", "Widget IDE");
    ASSERT_EQ(branded.writeInt("Settings", "x", 1), kRegOk);
    EXPECT_TRUE(RegKey::open(Hive::CurrentUser, "Software\\Acme\\Widget IDE\\Settings"));
    EXPECT_EQ(profile.getInt("Settings", "x", 0), 0);
}

} // namespace
