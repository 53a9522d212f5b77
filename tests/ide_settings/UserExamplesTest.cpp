// The user's copies of the kit's examples: which folders are the kit's and where their copies
// go, and the copy itself on real folders: the kit's files copied, the user's own files kept,
// the user's records pointed at the copy (in the store and in the user hive), and a copy that
// cannot be made told without pointing anything at it.
#include "ide/settings/COptions.h"
#include "ide/settings/UserExamples.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace ide;

namespace fs = std::filesystem;

namespace {

struct CopyCase {
    const char* name;
    const char* folder;
    const char* root;
    const char* userKitFolder;
    const char* copy;
};

class UserCopyOfKitFolderTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(UserCopyOfKitFolderTest, MirrorsTheFolderBelowTheKitsRoot)
{
    const CopyCase& c = GetParam();
    EXPECT_EQ(UserCopyOfKitFolder(c.folder, c.root, c.userKitFolder), c.copy);
}

const CopyCase kCopyCases[] = {
    {"kit examples", "/opt/tessaly/examples", "/opt/tessaly", "/home/u/Tessaly", "/home/u/Tessaly/examples"},
    {"sub folder with a trailing slash", "/opt/tessaly/examples/sdcc/", "/opt/tessaly", "/home/u/Tessaly",
     "/home/u/Tessaly/examples/sdcc"},
    {"dot steps folded", "/opt/tessaly/bin/../examples", "/opt/tessaly", "/home/u/Tessaly", "/home/u/Tessaly/examples"},
    {"the root itself", "/opt/tessaly", "/opt/tessaly", "/home/u/Tessaly", ""},
    {"outside the kit", "/usr/share/sdcc/examples", "/opt/tessaly", "/home/u/Tessaly", ""},
    {"a name that only begins like the root", "/opt/tessaly2/examples", "/opt/tessaly", "/home/u/Tessaly", ""},
    {"a way out of the kit", "/opt/tessaly/../elsewhere", "/opt/tessaly", "/home/u/Tessaly", ""},
    {"the user's copy in a kit installed in the home", "/home/u/Tessaly/examples", "/home/u", "/home/u/Tessaly", ""},
    {"a kit installed in the home", "/home/u/examples", "/home/u", "/home/u/Tessaly", "/home/u/Tessaly/examples"},
    {"no root", "/opt/tessaly/examples", "", "/home/u/Tessaly", ""},
    {"no home", "/opt/tessaly/examples", "/opt/tessaly", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Folders, UserCopyOfKitFolderTest, ::testing::ValuesIn(kCopyCases), testsupport::CaseName());

// The kit's machine hive with the kit's tree in one temporary folder and the user's home in another.
class ProvideUserExamplesTest : public ::testing::Test {
protected:
    ProvideUserExamplesTest()
    {
        hives.useKitMachineHive();
        platform::reloadRegistry();
        testsupport::copyKitExample("blinky", kit.path() / "examples/blinky");
        testsupport::copyKitExample("arm-blinky", kit.path() / "examples/arm-blinky");
        // An installed kit's files are read-only.
        fs::permissions(kit.file("examples/blinky/blinky.c"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    ~ProvideUserExamplesTest() override { platform::reloadRegistry(); }

    std::unique_ptr<COptions> load()
    {
        platform::reloadRegistry();
        auto options = std::make_unique<COptions>();
        options->Load();
        options->RootDir = kit.str();
        return options;
    }
    static std::string examplesOf(const COptions& options, const std::string& toolkit)
    {
        for (const CBuildToolkitOptions& r : options.userToolkits)
            if (r.name == toolkit)
                return ExamplesFolder(r, options.RootDir);
        return "no such toolkit";
    }

    testsupport::ScopedHives hives;
    testsupport::TempDir kit, home;
};

TEST_F(ProvideUserExamplesTest, CopiesTheKitsExamplesOnceKeepsTheUsersFilesAndPointsTheRecordsThere)
{
    home.write("Tessaly/examples/blinky/blinky.c", "/* mine */\n");
    auto options = load();
    ASSERT_EQ(examplesOf(*options, "SDCC 8051"), kit.file("examples"));

    EXPECT_EQ(ProvideUserExamples(*options, home.str()), "");
    const std::string copy = home.file("Tessaly/examples");
    EXPECT_EQ(examplesOf(*options, "SDCC 8051"), copy);
    EXPECT_EQ(examplesOf(*options, "GNUARM Cortex-M"), copy);
    EXPECT_EQ(testsupport::readFile(copy + "/blinky/blinky.c"), "/* mine */\n");
    EXPECT_EQ(testsupport::readFile(copy + "/blinky/delay.c"), testsupport::readFile(kit.file("examples/blinky/delay.c")));
    EXPECT_EQ(testsupport::readFile(copy + "/arm-blinky/main.c"), testsupport::readFile(kit.file("examples/arm-blinky/main.c")));
    // The copies are the user's to edit, whatever the kit's files allow.
    struct stat st {};
    ASSERT_EQ(::stat((copy + "/blinky/blinky.prj").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);

    // The next start reads the user's records: nothing is copied again, not even what the
    // user has deleted from their copy since.
    fs::remove_all(copy + "/arm-blinky");
    auto next = load();
    EXPECT_EQ(examplesOf(*next, "SDCC 8051"), copy);
    EXPECT_EQ(ProvideUserExamples(*next, home.str()), "");
    EXPECT_FALSE(fs::exists(copy + "/arm-blinky"));
}

TEST_F(ProvideUserExamplesTest, ExamplesAKitGainsLaterAreCopiedAndWhatTheUserHasStaysTheirs)
{
    auto options = load();
    ASSERT_EQ(ProvideUserExamples(*options, home.str()), "");
    const std::string copy = home.file("Tessaly/examples");
    fs::remove_all(copy + "/arm-blinky");
    testsupport::writeFile(copy + "/blinky/blinky.c", "/* mine */\n");

    // A newer kit: two more examples, one of them under a name the user has a folder of, and a file.
    testsupport::copyKitExample("ports", kit.path() / "examples/ports");
    testsupport::copyKitExample("serial", kit.path() / "examples/serial");
    kit.write("examples/README.txt", "the examples\n");
    home.write("Tessaly/examples/serial/notes.txt", "my serial notes\n");
    home.write("Tessaly/examples/serial/main.c", "/* my serial */\n");
    auto next = load();
    EXPECT_EQ(ProvideUserExamples(*next, home.str()), "");
    EXPECT_EQ(examplesOf(*next, "SDCC 8051"), copy);
    EXPECT_EQ(testsupport::readFile(copy + "/ports/ports.prj"), testsupport::readFile(kit.file("examples/ports/ports.prj")));
    EXPECT_EQ(testsupport::readFile(copy + "/README.txt"), "the examples\n");
    EXPECT_EQ(testsupport::readFile(copy + "/serial/notes.txt"), "my serial notes\n");
    EXPECT_EQ(testsupport::readFile(copy + "/serial/main.c"), "/* my serial */\n");
    EXPECT_EQ(testsupport::readFile(copy + "/serial/serial.prj"), testsupport::readFile(kit.file("examples/serial/serial.prj")));
    EXPECT_EQ(testsupport::readFile(copy + "/blinky/blinky.c"), "/* mine */\n");
    EXPECT_FALSE(fs::exists(copy + "/arm-blinky"));

    // Given once, an example the user deletes stays deleted at the next start.
    fs::remove_all(copy + "/ports");
    EXPECT_EQ(ProvideUserExamples(*load(), home.str()), "");
    EXPECT_FALSE(fs::exists(copy + "/ports"));
}

TEST_F(ProvideUserExamplesTest, ACopyThatCannotBeMadeIsToldAndTheRecordsKeepTheKitsFolder)
{
    // A file where the user's kit folder should be.
    home.write("Tessaly", "not a folder\n");
    auto options = load();
    const std::string failed = ProvideUserExamples(*options, home.str());
    EXPECT_NE(failed.find(home.file("Tessaly")), std::string::npos) << failed;
    EXPECT_EQ(examplesOf(*options, "SDCC 8051"), kit.file("examples"));
    EXPECT_EQ(testsupport::readFile(hives.user()).find("examplesPath"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(home.file("Tessaly")), "not a folder\n");
    EXPECT_EQ(examplesOf(*load(), "SDCC 8051"), kit.file("examples"));
}

} // namespace
