/*
 * Tests for the options store, which reads its settings from a machine hive and a user hive kept
 * as REGEDIT4 text files in a temporary folder. Each test writes the hive texts, reloads the
 * registry layer, lets COptions Load them, and then checks the loaded fields, the finder methods,
 * or the hives read back with RegKey after a Save. Loading merges the kit's machine records with
 * the user's own records, trims strings and clamps numbers into range. After any change to a hive
 * file, platform::reloadRegistry must run before the new text is seen.
 */
#include "ide/settings/COptions.h"
#include "ide/settings/ProjectHost.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>

using namespace ide;

using platform::Hive;
using platform::RegKey;
using testsupport::ScopedHives;
using Names = std::vector<std::string>;

namespace {

// Roots in the form used for REGEDIT4 key headers; the loaded machineRoot and userRoot are the
// same paths without the hive prefix.
const char* const kMachineRoot = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Quelmar Electronics\\Tessaly";
const char* const kUserRoot = "HKEY_CURRENT_USER\\SOFTWARE\\Quelmar\\Tessaly";

// Every value below a key, as "sub\\key:value".
void collectValues(const RegKey& key, const std::string& prefix, std::set<std::string>& out)
{
    // A value directly under the start key gets an empty prefix, as ":name", and a value one key
    // down gets "sub:name". The set makes the order of keys and values irrelevant.
    for (const std::string& v : key.valueNames())
        out.insert(prefix + ":" + v);
    for (const std::string& s : key.subKeyNames())
        collectValues(*key.openSubKey(s), prefix.empty() ? s : prefix + "\\" + s, out);
}

std::set<std::string> userValues()
{
    std::set<std::string> out;
    // If the user root key does not exist, the set is empty.
    if (auto root = RegKey::open(Hive::CurrentUser, "SOFTWARE\\Quelmar\\Tessaly"))
        collectValues(*root, "", out);
    return out;
}

} // namespace

// Machine and user hives in a temporary folder, written as text before the store loads.
class COptionsTest : public ::testing::Test {
protected:
    // Reloading before and after each test keeps registry state read by one test from carrying
    // into the next.
    void SetUp() override { platform::reloadRegistry(); }
    void TearDown() override { platform::reloadRegistry(); }

    void writeHives(const std::string& machineBody, const std::string& userBody)
    {
        // The header and blank line come first, and the body follows as key sections with their
        // values.
        testsupport::writeFile(hives.machine(), "REGEDIT4\n\n" + machineBody);
        testsupport::writeFile(hives.user(), "REGEDIT4\n\n" + userBody);
        platform::reloadRegistry();
    }
    static std::string machineKey(const std::string& sub)
    {
        // For example, machineKey("") is "[root]\n" and machineKey("Edit") is "[root\Edit]\n"; the
        // value lines that follow belong to that key.
        return std::string("[") + kMachineRoot + (sub.empty() ? "" : "\\" + sub) + "]\n";
    }
    static std::string userKey(const std::string& sub)
    {
        return std::string("[") + kUserRoot + (sub.empty() ? "" : "\\" + sub) + "]\n";
    }

    ScopedHives hives;
};

TEST(JoinRegistryPath, DropsOneBackslashOnEachSide)
{
    // The two parts are joined by exactly one backslash, and nothing is appended when the second
    // part is empty.
    EXPECT_EQ(JoinRegistryPath("A\\B", "C"), "A\\B\\C");
    EXPECT_EQ(JoinRegistryPath("A\\B\\", "\\C"), "A\\B\\C");
    EXPECT_EQ(JoinRegistryPath("A\\B\\", ""), "A\\B");
    EXPECT_EQ(JoinRegistryPath("A", "C\\D"), "A\\C\\D");
}

TEST_F(COptionsTest, WithoutRegistryEverythingHasItsInitialValue)
{
    // Both hives hold only the header, so every field keeps its initial value and no keyword table
    // is loaded.
    writeHives("", "");
    COptions o;
    o.Load();
    EXPECT_EQ(o.machineRoot, "SOFTWARE\\Quelmar Electronics\\Tessaly");
    EXPECT_EQ(o.userRoot, "SOFTWARE\\Quelmar\\Tessaly");
    EXPECT_EQ(o.MRUCount, 4);
    EXPECT_EQ(o.TabWidth, 4);
    EXPECT_EQ(o.iterpacketDelay, 20);
    EXPECT_EQ(o.postBuildAlwaysExecute, "no");
    EXPECT_EQ(o.buildEnabled, 1);
    EXPECT_EQ(o.loaderEnabled, 0);
    EXPECT_EQ(o.OpenDocumentMaximized, 1);
    EXPECT_EQ(o.startFromMain, 1);
    EXPECT_EQ(o.terminal.comm.baud, 19200);
    EXPECT_EQ(o.loaderComm.data, 8);
    EXPECT_EQ(o.Font.faceName, "Courier");
    EXPECT_EQ(o.Font.height, -17);
    EXPECT_EQ(o.Font.pitchAndFamily, 0x31);
    EXPECT_TRUE(o.userToolkitNames.empty());
    EXPECT_EQ(o.buildToolkit, "");
    EXPECT_EQ(o.GetKeywordTable(), nullptr);
}

TEST_F(COptionsTest, LoadReadsTheUserAndMachineValues)
{
    // In the C++ literal, RootDir is /opt/kit followed by eight backslashes, which the file text
    // reads as two escaped ones. Baud 0x2580 is 9600. The Find2 entry is empty.
    writeHives(machineKey("") + "\"RootDir\"=\"/opt/kit\\\\\\\\\"\n\"GlobalFileTypes\"=\"Text  \"\n" +
                   machineKey("Defaults\\Debuggers") + "\"DefDebugger\"=\"Sim51\"\n",
               userKey("Settings") +
                   "\"ShowTooltips\"=dword:00000000\n\"postBuildAlwaysExecute\"=\"ON ERROR\"\n"
                   "\"loader\"=\"L1 \"\n\"debugger\"=\"Sim51\"\n\"boardType\"=\"B\"\n" +
                   userKey("Edit") + "\"AutoWrap\"=dword:00000001\n" + userKey("Search") +
                   "\"MatchCase\"=dword:00000005\n\"Find1\"=\"one\"\n\"Find2\"=\"\"\n\"Find3\"=\"three\"\n" +
                   userKey("Terminal Settings") + "\"Port\"=dword:00000002\n\"Baud\"=dword:00002580\n"
                   "\"LogToFile\"=dword:00000001\n\"LogFile\"=\"/tmp/log.txt\"\n" +
                   userKey("Loader Settings") + "\"Port\"=dword:ffffffff\n" + userKey("Debugger Settings") +
                   "\"startFromMain\"=dword:00000000\n");
    COptions o;
    o.Load();
    EXPECT_EQ(o.RootDir, "/opt/kit");          // trailing backslashes removed
    EXPECT_EQ(o.GlobalFileTypes, "Text");      // trimmed on the right
    EXPECT_EQ(o.DefDebugger, "Sim51");
    EXPECT_EQ(o.GetDefaultDebuggerName(), "Sim51");
    EXPECT_EQ(o.ShowTooltips, 0);
    EXPECT_EQ(o.postBuildAlwaysExecute, "ON ERROR");
    EXPECT_EQ(o.loader, "L1");
    EXPECT_EQ(o.debugger, "Sim51");
    EXPECT_EQ(o.boardType, "B");
    EXPECT_EQ(o.AutoWrap, 1);
    // The stored 5 loads as 1: any nonzero flag becomes 1.
    EXPECT_EQ(o.MatchCase, 1);
    // Find1 to Find3 are read in order, and the empty Find2 is skipped, not kept.
    EXPECT_EQ(o.findHistory, (Names{"one", "three"}));
    EXPECT_EQ(o.terminal.comm.port, 2);
    EXPECT_EQ(o.terminal.comm.baud, 9600);
    EXPECT_EQ(o.terminal.LogToFile, 1);
    EXPECT_EQ(o.terminal.LogFile, "/tmp/log.txt");
    // The dword ffffffff read as a signed int gives -1.
    EXPECT_EQ(o.loaderComm.port, -1);
    EXPECT_EQ(o.startFromMain, 0);
}

// Names the key section and value name, gives the raw dword written, and gives the field value
// expected after Load.
struct ClampCase {
    const char* section;
    const char* name;
    uint32_t stored;
    int loaded;
};

class COptionsClampTest : public COptionsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(COptionsClampTest, RangesArePutRightOnLoad)
{
    const ClampCase& c = GetParam();
    char dword[16];
    // The dword is written as eight hex digits, the form the REGEDIT4 text takes.
    snprintf(dword, sizeof dword, "%08x", c.stored);
    writeHives("", userKey(c.section) + "\"" + c.name + "\"=dword:" + dword + "\n");
    COptions o;
    o.Load();
    // The value name chooses which field of the loaded store is compared.
    int value = std::string(c.name) == "TabWidth" ? o.TabWidth
              : std::string(c.name) == "MRUCount" ? o.MRUCount
                                                   : o.iterpacketDelay;
    EXPECT_EQ(value, c.loaded) << c.name << "=" << c.stored;
}

// The cases bound TabWidth to 1..15, MRUCount to 0..15 and iterpacketDelay to 10..50. 0xFFFFFFFF
// is -1 as an int and becomes 1; 0x80000000 is the least int and becomes 0, so the bounds apply to
// signed values.
INSTANTIATE_TEST_SUITE_P(Ranges, COptionsClampTest,
                         ::testing::Values(ClampCase{"Edit", "TabWidth", 0, 1}, ClampCase{"Edit", "TabWidth", 8, 8},
                                           ClampCase{"Edit", "TabWidth", 99, 15},
                                           ClampCase{"Edit", "TabWidth", 0xFFFFFFFF, 1},
                                           ClampCase{"Settings", "MRUCount", 20, 15},
                                           ClampCase{"Settings", "MRUCount", 0, 0},
                                           ClampCase{"Settings", "MRUCount", 0x80000000, 0},
                                           ClampCase{"Settings", "iterpacketDelay", 5, 10},
                                           ClampCase{"Settings", "iterpacketDelay", 30, 30},
                                           ClampCase{"Settings", "iterpacketDelay", 1000, 50}));

TEST_F(COptionsTest, FontsFallBackToCourierOrToSystem)
{
    // PrintFont has a height of 0xfffffff4, that is -12, and a weight of 0x2bc, that is 700, but
    // no face name. The terminal font has a face name of 40 characters.
    writeHives("", userKey("PrintFont") + "\"Height\"=dword:fffffff4\n\"Weight\"=dword:000002bc\n" +
                       userKey("Terminal Settings\\Font") + "\"Height\"=dword:0000000a\n\"FaceName\"=\"" +
                       std::string(40, 'F') + "\"\n");
    COptions o;
    o.Load();
    // The main font has nothing stored, so it keeps Courier at height -17.
    EXPECT_EQ(o.Font.faceName, "Courier");
    EXPECT_EQ(o.Font.height, -17);
    EXPECT_EQ(o.PrintFont.height, -12);
    EXPECT_EQ(o.PrintFont.weight, 700);
    // A stored print font that has no face name gets System with charSet 1.
    EXPECT_EQ(o.PrintFont.faceName, "System");
    EXPECT_EQ(o.PrintFont.charSet, 1);
    // The 40-character face name is cut to 31.
    EXPECT_EQ(o.terminal.font.faceName, std::string(31, 'F'));
}

TEST_F(COptionsTest, FontsAreWrittenOnlyWhenChanged)
{
    writeHives("", "");
    COptions o;
    o.Load();
    // Nothing is marked changed, so a Save writes no Font key.
    o.Save();
    EXPECT_FALSE(RegKey::open(Hive::CurrentUser, "SOFTWARE\\Quelmar\\Tessaly\\Font"));

    o.Font.faceName = "DejaVu Sans Mono";
    o.fontChanged = 1;
    // The change flags decide which fonts are written; PrintFont is left unflagged and must stay
    // absent.
    o.terminal.font.height = 0; // a font without height writes only its height
    o.terminal.fontChanged = 1;
    o.Save();
    platform::reloadRegistry();
    COptions again;
    again.Load();
    EXPECT_EQ(again.Font.faceName, "DejaVu Sans Mono");
    // Only the face name changed, and the height and charSet come back with their initial values.
    EXPECT_EQ(again.Font.height, -17);
    EXPECT_EQ(again.Font.charSet, 0);
    std::set<std::string> values = userValues();
    EXPECT_TRUE(values.count("Terminal Settings\\Font:Height"));
    EXPECT_FALSE(values.count("Terminal Settings\\Font:FaceName"));
    EXPECT_FALSE(values.count("PrintFont:Height"));
}

// A machine hive with two toolkits, two loaders, a board and a debugger; a user hive with
// records of its own.
class COptionsRecordsTest : public COptionsTest {
protected:
    // The user hive spells some keys in another case than the machine does ("sdcc 8051", "l2",
    // "board b"). Its environment holds a 3000-character value, a dword and a name with a trailing
    // blank. L3, Mine and Board C exist only for the user, and the user's chosen loader is L2.
    void SetUp() override
    {
        COptionsTest::SetUp();
        writeHives(machineKey("Defaults\\Toolkits\\SDCC 8051") +
                       "\"compileCommand\"=\"sdcc -c {SOURCEFILE}  \"\n\"objExtension\"=\"rel\"\n"
                       "\"outputExtension\"=\"hex\"\n" +
                       machineKey("Defaults\\Toolkits\\SDCC 8051\\Environment") +
                       "\"PATH\"=\"/usr/bin\"\n\"SDCC_HOME\"=\"/usr\"\n" +
                       machineKey("Defaults\\Toolkits\\Arm GNU") + "\"toolkitDir\"=\"/usr\"\n" +
                       machineKey("Defaults\\Loaders\\L1") + "\"loaderLib\"=\"libl1.so\"\n\"loaderType\"=\"internal\"\n" +
                       machineKey("Defaults\\Loaders\\L2") + "\"loaderType\"=\"external\"\n" +
                       machineKey("Defaults\\Boards\\Board A") + machineKey("Defaults\\Boards\\Board B") +
                       "\"description\"=\"The B board \"\n" + machineKey("Defaults\\Debuggers\\Sim51") +
                       "\"debuggerLib\"=\"libsim51.so\"\n\"isSimulator\"=dword:00000001\n"
                       "\"DefSymTimers\"=dword:00000000\n" +
                       machineKey("Defaults\\Debug Map Support\\SDCC Map") + "\"debugMapLib\"=\"libmap.so\"\n",
                   userKey("Toolkits\\sdcc 8051") + "\"objExtension\"=\"o \"\n" +
                       userKey("Toolkits\\sdcc 8051\\Environment") + "\"path\"=\"/opt/bin\"\n\"LONG\"=\"" +
                       std::string(3000, 'v') + "\"\n\"NUMBER\"=dword:00000001\n\"LAST \"=\"end  \"\n" +
                       userKey("Toolkits\\Mine") + "\"compileCommand\"=\"cc\"\n" + userKey("Loaders\\L3") +
                       "\"loaderType\"=\"external\"\n\"loaderRunCmdStr\"=\"run \"\n" + userKey("Loaders\\l2") +
                       "\"loaderRunCmdStr\"=\"go\"\n" + userKey("Boards\\board b") + "\"description\"=\"mine\"\n" +
                       userKey("Boards\\Board C") + userKey("Settings") + "\"loader\"=\"L2\"\n");
    }
};

TEST_F(COptionsRecordsTest, UserListsAreTheDefaultNamesThenTheUsersOwn)
{
    COptions o;
    o.Load();
    // The default toolkits come back in this order even though the hive lists SDCC 8051 first.
    EXPECT_EQ(o.defaultToolkitNames, (Names{"Arm GNU", "SDCC 8051"}));
    EXPECT_EQ(o.userToolkitNames, (Names{"Arm GNU", "SDCC 8051", "Mine"})); // "sdcc 8051" is the same toolkit
    // No toolkit was chosen, so the first name is used.
    EXPECT_EQ(o.buildToolkit, "Arm GNU");
    EXPECT_EQ(o.defaultLoaderNames, (Names{"L1", "L2"}));
    EXPECT_EQ(o.userLoaderNames, (Names{"L1", "L2", "L3"}));
    EXPECT_EQ(o.defaultBoardNames, (Names{"Board A", "Board B"}));
    // Board A has no description, so its name stands in for one; Board B's is trimmed.
    EXPECT_EQ(o.defaultBoardDescriptions, (Names{"Board A", "The B board"}));
    EXPECT_EQ(o.userBoardNames, (Names{"Board A", "Board B", "Board C"}));
    // The user's "mine" overrides Board B's description, and the user-only Board C has an empty
    // description.
    EXPECT_EQ(o.userBoardDescriptions, (Names{"Board A", "mine", ""}));
    EXPECT_EQ(o.debuggerNames, Names{"Sim51"});
    EXPECT_EQ(o.debugMapNames, Names{"SDCC Map"});
}

// The toolkit new projects start with: the user's own choice, else the one the kit names
// when a toolkit has that name, else the first.
TEST_F(COptionsTest, TheCurrentToolkitIsTheUsersTheKitsOrTheFirst)
{
    const std::string toolkits = machineKey("Defaults\\Toolkits\\Arm GNU") + machineKey("Defaults\\Toolkits\\SDCC 8051");
    const struct {
        // The DefToolkit value written under Defaults\Toolkits.
        const char* kitDefault; // "" for no value
        // buildToolkit written under the user's Settings.
        const char* users;      // "" for no value
        const char* current;
    } cases[] = {
        {"", "", "Arm GNU"},
        {"SDCC 8051", "", "SDCC 8051"},
        {"Gone", "", "Arm GNU"},
        {"SDCC 8051", "Arm GNU", "Arm GNU"},
    };
    // Each case rewrites both hives, so no value from an earlier case remains.
    for (const auto& c : cases) {
        std::string machine = toolkits;
        if (*c.kitDefault)
            machine += machineKey("Defaults\\Toolkits") + "\"DefToolkit\"=\"" + c.kitDefault + "\"\n";
        writeHives(machine, *c.users ? userKey("Settings") + "\"buildToolkit\"=\"" + c.users + "\"\n" : "");
        COptions o;
        o.Load();
        EXPECT_EQ(o.buildToolkit, c.current) << c.kitDefault << " / " << c.users;
        // DefToolkit is a value, not a key, so it never counts as a toolkit of its own.
        EXPECT_EQ(o.userToolkitNames, (Names{"Arm GNU", "SDCC 8051"})) << "the value is no toolkit";
    }
}

TEST_F(COptionsRecordsTest, UserRecordsStartFromTheMachineRecord)
{
    COptions o;
    o.Load();
    CBuildToolkitOptions sdcc;
    o.GetToolkit("SDCC 8051", sdcc);
    // The user key gives no compileCommand, so the trimmed machine one is kept.
    EXPECT_EQ(sdcc.compileCommand, "sdcc -c {SOURCEFILE}"); // the machine's, trimmed
    EXPECT_EQ(sdcc.objExtension, "o");                      // the user's
    // A toolkit known to the machine that lacks the value gets 0.
    EXPECT_EQ(sdcc.toolkit83Path, 0);                       // a machine toolkit without the value
    EXPECT_EQ(sdcc.outputExtension, "hex");

    CBuildToolkitOptions mine;
    o.GetToolkit("Mine", mine);
    EXPECT_EQ(mine.compileCommand, "cc");
    EXPECT_EQ(mine.toolkit83Path, 1); // a user-only toolkit needs short paths unless it says not

    CBuildToolkitOptions none;
    // The user key "sdcc 8051" did merge into SDCC 8051 when loading, but GetToolkit itself finds
    // no record under this spelling.
    o.GetToolkit("sdcc 8051", none); // names compare exactly
    // An unknown name leaves a default-made record, whose toolkit83Path is 1.
    EXPECT_EQ(none, CBuildToolkitOptions());
    EXPECT_EQ(none.toolkit83Path, 1);
}

TEST_F(COptionsRecordsTest, EnvironmentPutsUserEntriesFirstAndReadsEveryOne)
{
    COptions o;
    o.Load();
    CBuildToolkitOptions sdcc;
    o.GetToolkit("SDCC 8051", sdcc);
    // The user's "path" overrides the machine's PATH; a value longer than any old buffer
    // and a value of another type do not end the list.
    EXPECT_EQ(sdcc.Environment, (Names{"path=/opt/bin", "LONG=" + std::string(3000, 'v'), "LAST=end", "SDCC_HOME=/usr"}));
    // Index 1 is SDCC 8051 in the default order shown above; the machine record keeps only its own
    // entries.
    EXPECT_EQ(o.defaultToolkits[1].Environment, (Names{"PATH=/usr/bin", "SDCC_HOME=/usr"}));
}

TEST_F(COptionsRecordsTest, LoadersDebuggersAndMapsAreFoundByExactName)
{
    COptions o;
    o.Load();
    o.loaderComm.baud = 57600;
    LoaderOptions l;
    // A found loader gives 0, and its comm settings are copied from the store's loaderComm rather
    // than from the record.
    EXPECT_EQ(o.FindLoader("L3", l), 0);
    EXPECT_EQ(l.loaderType, "external");
    EXPECT_EQ(l.loaderRunCmdStr, "run");
    EXPECT_EQ(l.comm.baud, 57600); // the store's loader settings
    EXPECT_EQ(o.FindLoader("L2", l), 0);
    // L2's run command comes from the user key spelled "l2".
    EXPECT_EQ(l.loaderRunCmdStr, "go");
    EXPECT_EQ(o.FindLoader("L1", l), 0);
    EXPECT_EQ(l.loaderLib, "libl1.so");
    EXPECT_EQ(l.loaderRunCmdStr, ""); // only user keys carry a run command
    // A name in another case is not found: the code is 2100 and the record comes back with an
    // empty name.
    EXPECT_EQ(o.FindLoader("l1", l), 2100);
    EXPECT_EQ(l.name, "");

    DebuggerOptions d;
    EXPECT_EQ(o.FindDebugger("Sim51", d), 0);
    EXPECT_EQ(d.debuggerLib, "libsim51.so");
    EXPECT_EQ(d.isSimulator, 1);
    // Values the machine record lacks load as 0 here, although a new record holds 1; the DefSym
    // flags other than the stored DefSymTimers load as 1.
    EXPECT_EQ(d.canModifyCommOptions, 0);
    EXPECT_EQ(d.DefSymInterrupts, 1);
    EXPECT_EQ(d.DefSymTimers, 0);
    EXPECT_EQ(d.DefSymHardware, 1);
    // An unknown debugger gives 1160 and resets the record to a new one.
    EXPECT_EQ(o.FindDebugger("sim51", d), 1160);
    EXPECT_EQ(d.canModifyCommOptions, 1); // a freshly made record

    DebugMapOptions m;
    EXPECT_EQ(o.FindDebugMap("SDCC Map", m), 0);
    EXPECT_EQ(m.debugMapLib, "libmap.so");
    // An unknown debug map gives the same 1160.
    EXPECT_EQ(o.FindDebugMap("none", m), 1160);
}

TEST_F(COptionsRecordsTest, CurrentToolkitIsTheProjectsOne)
{
    COptions o;
    o.Load();
    CBuildToolkitOptions current;
    o.GetCurrentToolkit(current);
    // No toolkit source has been set, so there is no current toolkit.
    EXPECT_EQ(current.name, ""); // no project

    std::string projectToolkit = "SDCC 8051";
    o.SetProjectToolkitSource([&] { return projectToolkit; });
    // An empty name means the current toolkit, which is taken from the source.
    o.GetToolkit("", current);
    EXPECT_EQ(current.name, "SDCC 8051");
    EXPECT_EQ(o.GetDefaultOutputExtension(), "hex");
    // The source is asked on each call, so a name that matches no toolkit gives an empty record.
    projectToolkit = "Not configured";
    o.GetCurrentToolkit(current);
    EXPECT_EQ(current.name, "");
}

TEST_F(COptionsRecordsTest, SaveWritesExactlyTheSavedValues)
{
    COptions o;
    o.Load();
    // Values that are never written back.
    o.AutoWrap = 1;
    o.buildToolkit = "Mine";
    o.debugger = "Sim51";
    // AutoWrap, buildToolkit and debugger never appear among the written values; MRUCount is above
    // its range.
    o.MRUCount = 20;
    o.Save();
    // Save clamps the field itself, not just the value it writes.
    EXPECT_EQ(o.MRUCount, 15);

    std::set<std::string> expected = {
        "Boards\\board b:description", "Loaders\\L3:loaderType", "Loaders\\L3:loaderRunCmdStr",
        "Loaders\\l2:loaderRunCmdStr", "Settings:loader", "Toolkits\\Mine:compileCommand",
        "Toolkits\\sdcc 8051:objExtension", "Toolkits\\sdcc 8051\\Environment:path",
        "Toolkits\\sdcc 8051\\Environment:LONG", "Toolkits\\sdcc 8051\\Environment:NUMBER",
        "Toolkits\\sdcc 8051\\Environment:LAST ", // what the user hive held before
        "Settings:MRUCount", "Settings:SaveBeforeToolkit", "Settings:ShowTooltips", "Settings:ShowStartupDialog",
        "Settings:GotoFirstError", "Settings:ReplaceTabsWithSpaces", "Settings:buildEnabled",
        "Settings:loaderEnabled", "Settings:runEnabled", "Settings:debuggerEnabled",
        "Settings:postBuildAlwaysExecute", "Edit:TabWidth", "Settings:OpenDocumentMaximized", "Search:MatchCase",
        "Search:WholeWord", "Terminal Settings:Port", "Terminal Settings:Baud", "Terminal Settings:Data",
        "Terminal Settings:Echo", "Terminal Settings:Flow", "Terminal Settings:Parity", "Terminal Settings:Stop",
        "Terminal Settings:LogToFile", "Terminal Settings:LogFile", "Terminal Settings:Encoding", "Loader Settings:Port", "Loader Settings:Baud",
        "Loader Settings:Data", "Loader Settings:Echo", "Loader Settings:Flow", "Loader Settings:Parity",
        "Loader Settings:Stop", "Debugger Settings:startFromMain", "Settings:boardType", "Settings:iterpacketDelay",
    };
    // Every loader, L1 from the machine included, gets all five values written under the user's
    // Loaders key.
    for (const char* loader : {"L1", "L2", "L3"})
        for (const char* v : {"loaderRunCmdStr", "loaderCommandLine", "loaderLib", "loaderPrefix", "loaderType"})
            expected.insert(std::string("Loaders\\") + loader + ":" + v);
    // The user key "l2" holds the values of loader L2 (keys ignore case, keep their first spelling).
    expected.erase("Loaders\\L2:loaderRunCmdStr");
    for (const char* v : {"loaderCommandLine", "loaderLib", "loaderPrefix", "loaderType"}) {
        expected.erase(std::string("Loaders\\L2:") + v);
        expected.insert(std::string("Loaders\\l2:") + v);
    }
    EXPECT_EQ(userValues(), expected);

    platform::reloadRegistry();
    auto settings = RegKey::open(Hive::CurrentUser, "SOFTWARE\\Quelmar\\Tessaly\\Settings");
    // The clamped MRUCount of 15 is what reaches the hive.
    EXPECT_EQ(settings->readDword("MRUCount"), 15u);
    auto machine = RegKey::open(Hive::LocalMachine, "SOFTWARE\\Quelmar Electronics\\Tessaly\\Defaults\\Debuggers");
    EXPECT_EQ(machine->readString("DefDebugger"), "");
    auto sim = machine->openSubKey("Sim51");
    EXPECT_EQ(sim->readDword("DefSymTimers"), 0u);
    EXPECT_EQ(sim->readDword("DefSymPorts"), 1u);
}

TEST_F(COptionsRecordsTest, AReadOnlyMachineHiveLeavesEveryUserValueWritten)
{
    // A copy of the machine hive text is kept to prove later that the read-only file was never
    // changed.
    std::string machineBefore = testsupport::readFile(hives.machine());
    COptions writable;
    writable.Load();
    // The same save against a writable machine hive tells which user values to expect.
    testsupport::TempDir other;
    {
        // While these scopes last, the registry layer uses copies of both hives in another folder,
        // so the writable Save lands there.
        testsupport::ScopedEnv user("TESSALY_USER_HIVE", other.file("user.reg"));
        testsupport::ScopedEnv machine("TESSALY_MACHINE_HIVE", other.file("machine.reg"));
        testsupport::writeFile(other.file("user.reg"), testsupport::readFile(hives.user()));
        testsupport::writeFile(other.file("machine.reg"), machineBefore);
        platform::reloadRegistry();
        writable.Save();
    }
    std::set<std::string> expected;
    {
        // Only the user hive variable is pointed at the copy, to read the values that Save wrote
        // there; after the scope the fixture's hives are in force again.
        testsupport::ScopedEnv user("TESSALY_USER_HIVE", other.file("user.reg"));
        platform::reloadRegistry();
        expected = userValues();
    }

    ::chmod(hives.machine().c_str(), 0444);
    // With the machine hive read-only, the two machine values changed below cannot be written.
    platform::reloadRegistry();
    COptions o;
    o.Load();
    o.GlobalFileTypes = "Text;Script";
    o.DefDebugger = "Sim51";
    o.Save();
    platform::reloadRegistry();
    // The user values still match those from the writable save, so the failed machine writes did
    // not stop the user writes.
    EXPECT_EQ(userValues(), expected);
    EXPECT_EQ(testsupport::readFile(hives.machine()), machineBefore);
}

TEST_F(COptionsRecordsTest, AfterASaveMachineLoaderValuesNoLongerShow)
{
    {
        COptions o;
        o.Load();
        // After this Save every loader has a full record in the user hive.
        o.Save();
    }
    auto l1 = RegKey::create(Hive::LocalMachine, "SOFTWARE\\Quelmar Electronics\\Tessaly\\Defaults\\Loaders\\L1");
    // Only the machine record of L1 changes.
    l1->writeString("loaderLib", "libnew.so");
    COptions o;
    o.Load();
    LoaderOptions l;
    o.FindLoader("L1", l);
    EXPECT_EQ(o.defaultLoaders[0].loaderLib, "libnew.so");
    // The default list shows the new machine value, but FindLoader takes the copy that the user
    // hive now holds.
    EXPECT_EQ(l.loaderLib, "libl1.so");
}

TEST_F(COptionsTest, FindHistoryKeepsTheNewestFirstAndSavesSixteen)
{
    writeHives("", "");
    COptions o;
    o.Load();
    EXPECT_EQ(o.GetLastSearchText(), "");
    o.AddFindHistory("a");
    o.AddFindHistory("a");
    o.AddFindHistory("b");
    o.AddFindHistory("a");
    // A text equal to the newest entry is not added again, but an older duplicate is kept, and the
    // newest comes first.
    EXPECT_EQ(o.findHistory, (Names{"a", "b", "a"}));
    for (int i = 0; i < 17; ++i)
        o.AddFindHistory("t" + std::to_string(i));
    // The list in memory is not capped: 3 + 17 gives 20.
    EXPECT_EQ(o.findHistory.size(), 20u);
    o.Save();
    platform::reloadRegistry();
    COptions again;
    again.Load();
    Names firstSixteen(o.findHistory.begin(), o.findHistory.begin() + 16);
    // Only the 16 newest are saved and loaded back, and the newest, t16, is the last search text.
    EXPECT_EQ(again.findHistory, firstSixteen);
    EXPECT_EQ(again.GetLastSearchText(), "t16");
}

TEST_F(COptionsTest, ValueNamesMayCarrySubKeys)
{
    writeHives("", "");
    COptions o;
    // When writing, the value name is split at its backslashes, so this writes DefDebugger under
    // Defaults\Debuggers.
    o.WriteString(COptions::Hive::Machine, "", "Defaults\\Debuggers\\DefDebugger", "D1");
    // The leading backslash is dropped, and the value lands in the D1 key.
    o.WriteInt(COptions::Hive::Machine, "Defaults\\Debuggers\\D1", "\\DefSymTimers", 1);
    auto key = RegKey::open(Hive::LocalMachine, "SOFTWARE\\Quelmar Electronics\\Tessaly\\Defaults\\Debuggers");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("DefDebugger"), "D1");
    EXPECT_EQ(key->openSubKey("D1")->readDword("DefSymTimers"), 1u);
    // Reading never splits a value name.
    EXPECT_EQ(o.ReadString(COptions::Hive::Machine, "", "Defaults\\Debuggers\\DefDebugger", "none"), "none");
}

// The value is written without a Save, and a new store reads it without a Load.
TEST_F(COptionsTest, LastProjectDirectoryIsWrittenAtOnce)
{
    writeHives("", "");
    COptions o;
    EXPECT_EQ(o.GetLastProjectDirectory(), "");
    o.SetLastProjectDirectory("/home/me/projects");
    platform::reloadRegistry();
    EXPECT_EQ(COptions().GetLastProjectDirectory(), "/home/me/projects");
}

// A kit laid out as installed: <root>/bin is the program's folder, tables beside it.
class COptionsKeywordTableTest : public COptionsTest {
protected:
    void SetUp() override
    {
        COptionsTest::SetUp();
        // Both toolkits exist, but a table file is written only for SDCC 8051.
        writeHives(machineKey("Defaults\\Toolkits\\SDCC 8051") + machineKey("Defaults\\Toolkits\\Plain"), "");
        kit.write("bin/.keep", "");
        // The program folder exists only through this placeholder file. The table's header line
        // sets the comment characters, and each other line is a keyword.
        kit.write("tables/SDCC 8051.tbl", "#CommentChars: ;\nmov\n");
    }
    std::string programFolder() const { return kit.file("bin"); }

    testsupport::TempDir kit;
};

TEST_F(COptionsKeywordTableTest, TheCurrentToolkitsTableIsReadAndKept)
{
    COptions o(programFolder());
    std::string toolkit;
    o.SetProjectToolkitSource([&] { return toolkit; });
    o.Load();
    // Before a project names a toolkit, Load reads no table.
    EXPECT_EQ(o.GetKeywordTable(), nullptr); // no project yet

    toolkit = "SDCC 8051";
    o.LoadKeywordTable();
    ASSERT_NE(o.GetKeywordTable(), nullptr);
    EXPECT_EQ(o.GetKeywordTable()->keywords, Names{"mov"});
    EXPECT_EQ(o.GetKeywordTable()->commentChars, ";");

    // With no RootDir stored, the root is the parent of the program folder.
    EXPECT_EQ(o.RootDir, kit.str()); // no stored root: the kit's root

    const KeywordTable* before = o.GetKeywordTable();
    toolkit = "Plain"; // configured, but without a table file
    o.LoadKeywordTable();
    // A toolkit without a table file, and later no toolkit at all, leaves the table read last in
    // place.
    EXPECT_EQ(o.GetKeywordTable(), before);
    toolkit = "";
    o.LoadKeywordTable();
    EXPECT_EQ(o.GetKeywordTable(), before);

    o.SetKeywordTable(nullptr);
    EXPECT_EQ(o.GetKeywordTable(), nullptr);
}

TEST_F(COptionsTest, SavingUnchangedMachineValuesLeavesTheMachineHiveAlone)
{
    writeHives("; installed with the kit\n" + machineKey("") + "\"GlobalFileTypes\"=\"Text\"\n" +
                   machineKey("Defaults\\Debuggers") + "\"DefDebugger\"=\"Sim51\"\n" +
                   machineKey("Defaults\\Debuggers\\Sim51") +
                   "\"DefSymInterrupts\"=dword:00000001\n\"DefSymTimers\"=dword:00000001\n"
                   "\"DefSymPorts\"=dword:00000001\n\"DefSymHardware\"=dword:00000000\n",
               "");
    std::string before = testsupport::readFile(hives.machine());
    COptions o;
    o.Load();
    o.Save();
    // After a Save with nothing changed the file is byte for byte the same, its comment line
    // included.
    EXPECT_EQ(testsupport::readFile(hives.machine()), before);

    o.GlobalFileTypes = "Text;Script";
    o.Save();
    platform::reloadRegistry();
    // A changed machine value is written, and a fresh store reads it back.
    EXPECT_EQ(COptions().ReadString(COptions::Hive::Machine, "", "GlobalFileTypes", ""), "Text;Script");
}

// Stands where the application makes loader objects: records what it is asked to make.
class RecordingLoaderHost : public ProjectHost {
public:
    // The record is kept, and 2111 is returned with no object, so that GetLoader's own codes can
    // be told apart from the host's answer.
    int MakeLoader(const LoaderOptions& record, CIdeLoader*& out) override
    {
        asked.push_back(record);
        out = nullptr;
        return 2111;
    }
    std::vector<LoaderOptions> asked;
};

TEST_F(COptionsRecordsTest, GetLoaderMakesTheSelectedLoaderWithTheLoaderPort)
{
    RecordingLoaderHost host;
    // The host is set for the whole process and is cleared again at the end.
    SetProjectHost(&host);
    COptions o;
    o.Load();
    o.loaderComm.port = 3;
    CIdeLoader* loaderObject = nullptr;
    EXPECT_EQ(o.GetLoader(loaderObject), 2111); // the host's answer
    ASSERT_EQ(host.asked.size(), 1u);
    // The chosen loader is L2 from the user's Settings, its run command comes from the "l2" key,
    // and the port comes from the store.
    EXPECT_EQ(host.asked[0].name, "L2");
    EXPECT_EQ(host.asked[0].loaderRunCmdStr, "go");
    EXPECT_EQ(host.asked[0].comm.port, 3);

    o.loader = "None such";
    // An unknown loader name gives 2100 and an empty name gives 2101; the host is not asked either
    // time.
    EXPECT_EQ(o.GetLoader(loaderObject), 2100);
    o.loader.clear();
    EXPECT_EQ(o.GetLoader(loaderObject), 2101);
    EXPECT_EQ(loaderObject, nullptr);
    EXPECT_EQ(host.asked.size(), 1u);
    SetProjectHost(nullptr);
}
