// The registry on real hive files in a temporary folder: values and keys, the saved file,
// bad files, read-only hives, and several programs (child processes) writing at once.
#include "platform/Registry.h"

#include "platform/RegFileFormat.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { reloadRegistry(); }
    void TearDown() override { reloadRegistry(); }

    // Creates the key in the user hive and returns it; a failed create is reported as a test
    // failure.
    RegKey userKey(const std::string& path)
    {
        auto key = RegKey::create(Hive::CurrentUser, path);
        EXPECT_TRUE(key.has_value()) << path;
        return *key;
    }

    // Lists the copies kept beside a hive, named as the hive's file name followed by ".broken-".
    std::vector<std::filesystem::path> asideFiles(const std::string& hive) const
    {
        std::vector<std::filesystem::path> out;
        std::string prefix = std::filesystem::path(hive).filename().string() + ".broken-";
        for (const auto& e : std::filesystem::directory_iterator(hives.dir().path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                out.push_back(e.path());
        return out;
    }

    testsupport::ScopedHives hives;
};

TEST_F(RegistryTest, ValuesAreReadWithTheirTypeAndKeptInTheFile)
{
    RegKey key = userKey("Software\\Quelmar\\Tessaly\\Settings");
    EXPECT_EQ(key.writeString("loader", "Vantor \"fast\" \\ loader"), kRegOk);
    EXPECT_EQ(key.writeDword("MRUCount", 4), kRegOk);
    EXPECT_EQ(key.writeBinary("Bar State", {0, 1, 255}), kRegOk);
    // The string holds a NUL at index 2; it reads back as "ab", cut at that NUL.
    EXPECT_EQ(key.writeString("cut", std::string_view("ab\0cd", 5)), kRegOk);

    reloadRegistry(); // everything below comes from the file
    auto again = RegKey::open(Hive::CurrentUser, "SOFTWARE\\quelmar\\TESSALY\\settings");
    ASSERT_TRUE(again);
    // The path keeps the case the key was created with, not the case it was opened with.
    EXPECT_EQ(again->path(), "Software\\Quelmar\\Tessaly\\Settings");
    EXPECT_EQ(again->readString("LOADER"), "Vantor \"fast\" \\ loader");
    EXPECT_EQ(again->readDword("MRUCount"), 4u);
    EXPECT_EQ(again->readBinary("Bar State"), (std::vector<uint8_t>{0, 1, 255}));
    EXPECT_EQ(again->readString("cut"), "ab");
    EXPECT_EQ(again->valueType("mrucount"), RegType::Dword);
    // Existence answers: a missing value, and a value of another type.
    EXPECT_FALSE(again->readString("missing"));
    EXPECT_FALSE(again->valueType("missing"));
    // A typed read of a value of another type gives an empty optional, just like a missing value.
    EXPECT_FALSE(again->readString("MRUCount"));
    EXPECT_FALSE(again->readDword("loader"));
    EXPECT_FALSE(again->readBinary("loader"));
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "Software\\Nobody"));
    // The other hives are untouched.
    EXPECT_FALSE(std::filesystem::exists(hives.machine()));
    EXPECT_FALSE(std::filesystem::exists(hives.classes()));
}

TEST_F(RegistryTest, SubKeysEnumerateSortedAndValuesInCreationOrder)
{
    RegKey tools = userKey("Software\\Tools");
    for (const char* name : {"zip", "Assembler", "make", "AVR", "build"})
        ASSERT_TRUE(tools.createSubKey(name));
    for (const char* name : {"z", "a", "M"})
        ASSERT_EQ(tools.writeDword(name, 1), kRegOk);
    // "A" matches the existing "a", so it rewrites that value: the name stays "a" and its place
    // stays second.
    ASSERT_EQ(tools.writeDword("A", 2), kRegOk); // rewriting keeps the value's place and name
    ASSERT_TRUE(tools.createSubKey("MAKE"));    // the same key: no second one

    reloadRegistry();
    auto key = RegKey::open(Hive::CurrentUser, "software\\tools");
    ASSERT_TRUE(key);
    // Subkeys are sorted regardless of case: Assembler before AVR, since S sorts before V.
    EXPECT_EQ(key->subKeyNames(), (std::vector<std::string>{"Assembler", "AVR", "build", "make", "zip"}));
    EXPECT_EQ(key->valueNames(), (std::vector<std::string>{"z", "a", "M"}));
    EXPECT_EQ(key->readDword("a"), 2u);
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubKeysAndLeavesTheRest)
{
    RegKey root = userKey("Software\\App");
    ASSERT_TRUE(root.createSubKey("Bar State-Bar0\\CodeJock\\Deep"));
    ASSERT_TRUE(root.createSubKey("Keep"));
    ASSERT_EQ(root.writeString("Version", "2.21"), kRegOk);
    auto doomed = RegKey::open(Hive::CurrentUser, "Software\\App\\Bar State-Bar0\\CodeJock");
    ASSERT_TRUE(doomed);

    // The delete matches regardless of case and takes the whole subtree, Deep included.
    EXPECT_EQ(root.deleteSubKey("BAR STATE-BAR0"), kRegOk);
    EXPECT_EQ(root.deleteSubKey("Bar State-Bar0"), kRegNotFound);
    EXPECT_EQ(root.deleteSubKey(""), kRegBadName);
    EXPECT_EQ(RegKey::deleteKey(Hive::CurrentUser, ""), kRegBadName);
    // A RegKey opened on the deleted key no longer exists: reads are empty, and a write gets
    // kRegNotFound rather than recreating the key.
    EXPECT_FALSE(doomed->exists());
    EXPECT_FALSE(doomed->readString("x"));
    EXPECT_EQ(doomed->writeString("x", "y"), kRegNotFound);
    EXPECT_EQ(root.deleteValue("Version"), kRegOk);
    EXPECT_EQ(root.deleteValue("Version"), kRegNotFound);

    reloadRegistry();
    auto app = RegKey::open(Hive::CurrentUser, "Software\\App");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->subKeyNames(), (std::vector<std::string>{"Keep"}));
    EXPECT_TRUE(app->valueNames().empty());
}

TEST_F(RegistryTest, TheClassesHiveReadsTheMachinesClassesUnderTheUsersAndNeverWritesThem)
{
    // The machine classes file holds Kit.Leds\Clsid and a .prj default that the user's own .PRJ
    // overrides.
    const std::string machineText = "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Kit.Leds]\n\n"
                                    "[HKEY_CLASSES_ROOT\\Kit.Leds\\Clsid]\n@=\"{kit}\"\n\"Note\"=\"machine\"\n\n"
                                    "[HKEY_CLASSES_ROOT\\.prj]\n@=\"Machine project\"\n";
    writeFile(hives.machineClasses(), machineText);
    auto own = RegKey::create(Hive::ClassesRoot, ".PRJ");
    ASSERT_TRUE(own);
    ASSERT_EQ(own->writeString("", "Tessaly project"), kRegOk);
    ASSERT_TRUE(RegKey::create(Hive::ClassesRoot, "User.Class"));
    reloadRegistry();

    auto root = RegKey::open(Hive::ClassesRoot, "");
    ASSERT_TRUE(root);
    // The merged root lists machine and user keys in one case-insensitive sorted list.
    EXPECT_EQ(root->subKeyNames(), (std::vector<std::string>{".PRJ", "Kit.Leds", "User.Class"}));
    auto clsid = RegKey::open(Hive::ClassesRoot, "kit.leds\\CLSID");
    ASSERT_TRUE(clsid);
    EXPECT_EQ(clsid->path(), "Kit.Leds\\Clsid");
    EXPECT_EQ(clsid->readString(""), "{kit}");
    // For a key in both files, the user's value is read first.
    EXPECT_EQ(RegKey::open(Hive::ClassesRoot, ".prj")->readString(""), "Tessaly project"); // the user's first

    // A value written to a key of the machine's classes lands in the user's file; the
    // machine's stay as they were and cannot be deleted.
    EXPECT_EQ(clsid->writeString("Note", "mine"), kRegOk);
    EXPECT_EQ(clsid->readString("Note"), "mine");
    // The user's own values are listed first, then the machine's.
    EXPECT_EQ(clsid->valueNames(), (std::vector<std::string>{"Note", ""}));
    // A value held only by the machine's classes cannot be deleted.
    EXPECT_EQ(clsid->deleteValue(""), kRegAccessDenied);
    reloadRegistry();
    EXPECT_EQ(RegKey::open(Hive::ClassesRoot, "Kit.Leds\\Clsid")->readString("Note"), "mine");
    // Classes written by the user land in the classes hive, never in CurrentUser.
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "Kit.Leds"));

    // Deleting takes the user's own key; the machine's shows again and stays.
    EXPECT_EQ(RegKey::deleteKey(Hive::ClassesRoot, "Kit.Leds"), kRegOk);
    EXPECT_EQ(RegKey::open(Hive::ClassesRoot, "Kit.Leds\\Clsid")->readString("Note"), "machine");
    // Once the user's copy is gone only the machine's remains, and deleting that is refused.
    EXPECT_EQ(RegKey::deleteKey(Hive::ClassesRoot, "Kit.Leds"), kRegAccessDenied);
    EXPECT_EQ(readFile(hives.machineClasses()), machineText);
}

TEST_F(RegistryTest, KeyNamesWithLineBreaksAreRefused)
{
    int result = -1;
    EXPECT_FALSE(RegKey::create(Hive::CurrentUser, "Software\\bad\nname", &result));
    EXPECT_EQ(result, kRegBadName);
    EXPECT_FALSE(std::filesystem::exists(hives.user()));
}

TEST_F(RegistryTest, AReadOnlyMachineHiveRefusesWritesAndLeavesUserWritesIntact)
{
    const std::string machineText = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kit]\n\"GlobalFileTypes\"=\".c\"\n\n";
    // Mode 0444 makes the machine hive file read-only.
    writeFile(hives.machine(), machineText);
    ::chmod(hives.machine().c_str(), 0444);

    auto machine = RegKey::open(Hive::LocalMachine, "SOFTWARE\\Kit");
    ASSERT_TRUE(machine);
    RegKey user = userKey("Software\\Kit\\Settings");
    {
        // Inside one batch, the machine writes are refused while the user writes before and after
        // them still save, and finish reports success.
        RegistryBatch batch; // as a settings store saves: machine and user values mixed
        EXPECT_EQ(user.writeDword("before", 1), kRegOk);
        EXPECT_EQ(machine->writeString("GlobalFileTypes", ".c;.h"), kRegAccessDenied);
        EXPECT_EQ(machine->createSubKey("Defaults\\Debuggers").has_value(), false);
        EXPECT_EQ(RegKey::deleteKey(Hive::LocalMachine, "SOFTWARE\\Kit"), kRegAccessDenied);
        EXPECT_EQ(user.writeDword("after", 2), kRegOk);
        EXPECT_EQ(batch.finish(), kRegOk);
    }
    // The refused write leaves the in-memory machine value as the file has it.
    EXPECT_EQ(machine->readString("GlobalFileTypes"), ".c"); // memory shows what the file holds
    EXPECT_EQ(readFile(hives.machine()), machineText);

    reloadRegistry();
    auto saved = RegKey::open(Hive::CurrentUser, "Software\\Kit\\Settings");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->readDword("before"), 1u);
    EXPECT_EQ(saved->readDword("after"), 2u);
}

TEST_F(RegistryTest, AChangeThatCannotBeSavedIsNotKept)
{
    RegKey key = userKey("Software\\X");
    ASSERT_EQ(key.writeDword("kept", 1), kRegOk);
    const std::string saved = readFile(hives.user());
    // A folder where the lock file belongs: the hive can no longer be saved.
    std::filesystem::remove(hives.user() + ".lock");
    std::filesystem::create_directory(hives.user() + ".lock");
    EXPECT_NE(key.writeDword("lost", 2), kRegOk);
    EXPECT_FALSE(key.readDword("lost"));
    EXPECT_NE(key.deleteValue("kept"), kRegOk);
    EXPECT_EQ(key.readDword("kept"), 1u);
    EXPECT_FALSE(RegKey::create(Hive::CurrentUser, "Software\\Y"));
    EXPECT_EQ(readFile(hives.user()), saved);
}

TEST_F(RegistryTest, ABadHiveFileIsReportedUsedAndKeptAsideBeforeItIsOverwritten)
{
    const std::string broken = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kit]\n"
                               "\"good\"=\"yes\"\n"
                               "garbage here\n"
                               "\"open\"=\"no end\n"
                               "\"count\"=dword:zz\n"
                               "\"later\"=dword:00000007\n";
    writeFile(hives.user(), broken);

    // Load problems go to stderr as hive path, line number and message.
    testing::internal::CaptureStderr();
    auto key = RegKey::open(Hive::CurrentUser, "Software\\Kit");
    std::string messages = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("good"), "yes");
    EXPECT_EQ(key->readDword("later"), 7u);
    EXPECT_FALSE(key->readDword("count"));
    EXPECT_NE(messages.find(hives.user() + ":5: broken line"), std::string::npos) << messages;
    EXPECT_NE(messages.find(hives.user() + ":6: unterminated string"), std::string::npos) << messages;
    EXPECT_NE(messages.find(hives.user() + ":7: bad dword value \"zz\""), std::string::npos) << messages;
    EXPECT_EQ(readFile(hives.user()), broken); // reading alone changes nothing
    // Merely reading a bad file neither rewrites it nor keeps a copy.
    EXPECT_TRUE(asideFiles(hives.user()).empty());

    testing::internal::CaptureStderr();
    // The first save of a bad hive first keeps its bytes in one .broken- copy and says where. It
    // does not report the line problems a second time.
    EXPECT_EQ(key->writeDword("count", 3), kRegOk);
    messages = testing::internal::GetCapturedStderr();
    auto aside = asideFiles(hives.user());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0].string()), broken);
    EXPECT_NE(messages.find("kept as " + aside[0].string()), std::string::npos) << messages;
    EXPECT_EQ(messages.find(":5:"), std::string::npos) << "reported twice: " << messages;

    // The rewritten file parses clean and holds the good old values along with the new count.
    RegFileContents now = parseRegFile(readFile(hives.user()), "HKEY_CURRENT_USER");
    EXPECT_TRUE(now.problems.empty());
    const RegistryTree::Key* saved = now.tree.find({"Software", "Kit"});
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->value("good")->bytes, "yes");
    EXPECT_EQ(saved->value("later")->dword, 7u);
    EXPECT_EQ(saved->value("count")->dword, 3u);

    // The next save finds a sound file and keeps nothing more aside.
    EXPECT_EQ(key->writeDword("count", 4), kRegOk);
    EXPECT_EQ(asideFiles(hives.user()).size(), 1u);
}

TEST_F(RegistryTest, AValueWrittenBackKeepsWhatAPersonWroteInTheHive)
{
    // The machine hive here is the kit's hand-written one.
    hives.useKitMachineHive();
    reloadRegistry();
    const std::string before = readFile(hives.machine());
    const std::string from = "\"DefDebugger\"=\"Tessaly 8051 Simulator\"\n";
    ASSERT_NE(before.find(from), std::string::npos);
    auto debuggers = RegKey::open(Hive::LocalMachine, "SOFTWARE\\Quelmar Electronics\\Tessaly\\Defaults\\Debuggers");
    ASSERT_TRUE(debuggers);
    ASSERT_EQ(debuggers->writeString("DefDebugger", "Other"), kRegOk);
    std::string expected = before;
    // Only the DefDebugger line may change. All other bytes of the hand-written file stay as they
    // were.
    expected.replace(expected.find(from), from.size(), "\"DefDebugger\"=\"Other\"\n");
    EXPECT_EQ(readFile(hives.machine()), expected);
}

TEST_F(RegistryTest, ABatchSavesOnceWhenTheOutermostEnds)
{
    RegKey key = userKey("Software\\Batch");
    std::string before = readFile(hives.user());
    {
        // Nested batches: nothing is saved until the outermost one ends, though writes are visible
        // in memory at once.
        RegistryBatch outer;
        {
            RegistryBatch inner;
            EXPECT_EQ(key.writeDword("a", 1), kRegOk);
        }
        EXPECT_EQ(key.writeDword("b", 2), kRegOk);
        EXPECT_EQ(key.readDword("a"), 1u); // visible in memory at once
        EXPECT_EQ(readFile(hives.user()), before);
    }
    reloadRegistry();
    auto saved = RegKey::open(Hive::CurrentUser, "Software\\Batch");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->readDword("a"), 1u);
    EXPECT_EQ(saved->readDword("b"), 2u);
}

TEST_F(RegistryTest, TwoProgramsWritingDifferentValuesDoNotUndoEachOther)
{
    RegKey key = userKey("Software\\Shared");
    ASSERT_EQ(key.writeString("present", "before"), kRegOk);
    // Each child writes 40 values of its own, named with its prefix.
    constexpr int kPerChild = 40;
    auto writer = [](const char* prefix) {
        return [prefix] {
            // Each forked child reloads so it starts from the file, not the memory it inherited
            // from the parent.
            reloadRegistry();
            auto k = RegKey::create(Hive::CurrentUser, "Software\\Shared");
            if (!k)
                return 2;
            for (int i = 0; i < kPerChild; ++i)
                if (k->writeDword(prefix + std::to_string(i), static_cast<uint32_t>(i)) != kRegOk)
                    return 3;
            return 0;
        };
    };
    // The two children run at the same time, so their saves overlap.
    pid_t a = testsupport::forkChild(writer("a"));
    pid_t b = testsupport::forkChild(writer("b"));
    EXPECT_EQ(testsupport::waitChild(a), 0);
    EXPECT_EQ(testsupport::waitChild(b), 0);
    // This program's own later write does not undo theirs either.
    ASSERT_EQ(key.writeString("mine", "last"), kRegOk);

    RegFileContents file = parseRegFile(readFile(hives.user()), "HKEY_CURRENT_USER");
    ASSERT_TRUE(file.problems.empty());
    const RegistryTree::Key* shared = file.tree.find({"Software", "Shared"});
    ASSERT_NE(shared, nullptr);
    // The 80 child values plus "present" and "mine" show that each save merged what was already on
    // disk.
    EXPECT_EQ(shared->values().size(), 2u + 2 * kPerChild);
    for (int i = 0; i < kPerChild; ++i) {
        EXPECT_NE(shared->value("a" + std::to_string(i)), nullptr) << i;
        EXPECT_NE(shared->value("b" + std::to_string(i)), nullptr) << i;
    }
    // b7 was written only by a child, so its presence shows that this process's save read the file
    // back into memory.
    EXPECT_EQ(key.readDword("b7"), 7u); // the save brought the others' values into memory
}

TEST_F(RegistryTest, ThreadsWritingAtOnceLoseNothing)
{
    RegKey key = userKey("Software\\Threads");
    std::vector<std::thread> threads;
    // Four threads each write 10 distinct names into the same key.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&key, t] {
            for (int i = 0; i < 10; ++i)
                key.writeDword("t" + std::to_string(t) + "-" + std::to_string(i), static_cast<uint32_t>(i));
        });
    for (auto& th : threads)
        th.join();
    reloadRegistry();
    // All 40 names must reach the file.
    EXPECT_EQ(RegKey::open(Hive::CurrentUser, "Software\\Threads")->valueNames().size(), 40u);
}

TEST_F(RegistryTest, AWriterKilledWhileSavingLeavesTheOldOrTheNewFileWhole)
{
    // 3000 fillers written in one batch give a single save of a large file.
    constexpr int kFiller = 3000; // a file of some 100 KB, so a kill often lands in a save
    {
        RegistryBatch batch;
        RegKey big = userKey("Software\\Big");
        for (int i = 0; i < kFiller; ++i)
            big.writeString("filler" + std::to_string(i), "some text to make the file longer");
        big.writeDword("generation", 0);
    }
    for (int round = 0; round < 6; ++round) {
        // The child rewrites generation in an endless loop until it is killed.
        pid_t child = testsupport::forkChild([] {
            reloadRegistry();
            auto k = RegKey::open(Hive::CurrentUser, "Software\\Big");
            for (uint32_t g = 1; k; ++g)
                k->writeDword("generation", g);
            return 1;
        });
        ::usleep(static_cast<useconds_t>(20000 + round * 7000));
        ::kill(child, SIGKILL);
        // waitChild reports a child killed by a signal as minus the signal number.
        EXPECT_EQ(testsupport::waitChild(child), -SIGKILL);

        RegFileContents file = parseRegFile(readFile(hives.user()), "HKEY_CURRENT_USER");
        // Whenever the kill lands, the hive must parse clean with all 3001 values, so a save never
        // leaves a partial file in its place.
        ASSERT_TRUE(file.problems.empty()) << "round " << round;
        const RegistryTree::Key* big = file.tree.find({"Software", "Big"});
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(big->values().size(), kFiller + 1u) << "round " << round;
        ASSERT_NE(big->value("generation"), nullptr);
    }
    // The next save takes away the copies the killed saves left beside the hive.
    reloadRegistry();
    ASSERT_EQ(RegKey::open(Hive::CurrentUser, "Software\\Big")->writeDword("generation", 0), kRegOk);
    // Leftover files starting ".user.reg." are copies left by the killed saves. None may remain
    // after this save.
    for (const auto& e : std::filesystem::directory_iterator(hives.dir().path()))
        EXPECT_NE(e.path().filename().string().rfind(".user.reg.", 0), 0u) << e.path();
}

TEST(RegistryPaths, EnvironmentNamesTheHivesElseTheyFollowTheInstallAndXdgRules)
{
    // The three TESSALY_*_HIVE variables are unset, so the paths come from XDG_CONFIG_HOME, HOME
    // and the binary's location.
    testsupport::ScopedEnv m("TESSALY_MACHINE_HIVE", std::nullopt), u("TESSALY_USER_HIVE", std::nullopt),
        c("TESSALY_CLASSES_HIVE", std::nullopt), x("XDG_CONFIG_HOME", "/tmp/xdg-test"), h("HOME", "/home/someone");
    EXPECT_EQ(hiveFilePath(Hive::CurrentUser), "/tmp/xdg-test/tessaly/user.reg");
    EXPECT_EQ(hiveFilePath(Hive::ClassesRoot), "/tmp/xdg-test/tessaly/classes.reg");
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    // The machine hive sits in registry/machine.reg under the parent of the folder holding the
    // binary.
    EXPECT_EQ(hiveFilePath(Hive::LocalMachine), (exe.parent_path().parent_path() / "registry" / "machine.reg").string());
    {
        // A relative XDG_CONFIG_HOME is ignored, and HOME/.config is used instead.
        testsupport::ScopedEnv relative("XDG_CONFIG_HOME", "relative/ignored");
        EXPECT_EQ(hiveFilePath(Hive::CurrentUser), "/home/someone/.config/tessaly/user.reg");
    }
    // TESSALY_USER_HIVE names the user hive's path outright.
    testsupport::ScopedEnv named("TESSALY_USER_HIVE", "/elsewhere/u.reg");
    EXPECT_EQ(hiveFilePath(Hive::CurrentUser), "/elsewhere/u.reg");
}

} // namespace
