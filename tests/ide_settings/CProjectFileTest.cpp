#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectFile.h"
#include "tests/common/SharedGroup.h"
#include "tests/common/TestSupport.h"
#include "platform/MessageBoxAnswerer.h"
#include "tests/ide_settings/ProjectTestSupport.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

// The names of everything in a folder tree, to see that nothing was added or removed.
std::vector<std::string> listing(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

using testsupport::ScopedCurrentFolder;

struct RoundTripCase {
    const char* name;
    std::vector<std::string> environment;
    std::vector<std::string> linkExtensions;
    std::vector<std::pair<std::string, bool>> sources; // relative to the project folder
    std::vector<std::string> plugins;
};

const RoundTripCase roundTripCases[] = {
    {"empty", {}, {}, {}, {}},
    {"environment and link extensions", {"PATH={TOOLKITDIR}/bin", "SDCC_HOME={TOOLKITDIR}"}, {"rel", "lib"}, {}, {}},
    {"disabled sources and plugins", {}, {}, {{"main.c", true}, {"old.c", false}}, {"Leds.Plugin", "Lcd.Plugin"}},
    {"sub-folders", {}, {}, {{"src/io.c", true}, {"src/drivers/uart.c", true}, {"main.c", true}}, {}},
    {"sibling folder", {}, {"rel"}, {{"../lib/x.asm", true}, {"main.c", false}}, {}},
    {"everything", {"A=1"}, {"rel"}, {{"main.c", true}, {"src/io.c", false}, {"../lib/x.asm", true}}, {"P.1"}},
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, LoadGivesBackWhatSaveWrote)
{
    const RoundTripCase& c = GetParam();
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages;
    TempDir dir;
    std::string folder = dir.str() + "/proj";
    fs::create_directory(folder);

    CProject saved;
    ASSERT_EQ(saved.CreateNew("Atmel", "AT89C51", "Sim 8051", "blink", folder, "SDCC 8051", nullptr), 0);
    CProjectSettings& s = saved.settings;
    s.toolkitName = "SDCC 8051";
    s.toolkitDir = "{ROOTDIR}/sdcc";
    s.toolkitEnv = c.environment;
    s.toolkit16bit = 1;
    s.loaderName = "Vantor/Orrin Loader";
    s.buildEnabled = "yes";
    s.downloadEnabled = "NO";
    s.runModeEnabled = "no";
    s.postBuildAlwaysExecute = "ON ERROR";
    s.preBuildCommand = "make pre";
    s.postBuildCommand = "make post";
    s.compileCommand = "sdcc -c {SOURCEFILE}";
    s.asmCommand = "sdas8051 -plosgff {SOURCEFILE}";
    s.linkCommand = "sdcc -o {OUTFILE} {OBJFILES}";
    s.linkExtensions = c.linkExtensions;
    s.outputCommand = "packihx {OUTFILEBASE}.ihx";
    s.asmExtension = "asm";
    s.objExtension = "rel";
    s.outputFile = "blink.hex";
    s.outputExtension = "hex";
    s.openListing = 1;
    s.simulateInterrupts = 1;
    s.simulatePortsHw = 1;
    s.visualPlugins = c.plugins;
    for (const auto& [relative, enabled] : c.sources) {
        std::string path = dir.write("proj/" + relative, "");
        ASSERT_EQ(saved.AddSource(fs::path(folder + "/" + relative).lexically_normal().string(), enabled), 0) << path;
    }
    ASSERT_EQ(saved.Save(), 0);

    CProject loaded;
    ASSERT_EQ(loaded.Open(saved.GetProjectFilePath()), 0);
    EXPECT_EQ(loaded.settings, saved.settings);
    EXPECT_EQ(loaded.items, saved.items);
    EXPECT_EQ(loaded.chipId, "AT89C51");
    EXPECT_EQ(loaded.manufacturerId, "Atmel");
    EXPECT_EQ(loaded.projectFilePath, saved.projectFilePath);
    EXPECT_EQ(loaded.projectFolder, folder + "/");
    EXPECT_EQ(loaded.GetLastBrowseDirectory(), folder + "/");
    EXPECT_TRUE(messages.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundTrip, testing::ValuesIn(roundTripCases), testsupport::CaseName());

TEST(ProjectSave, WritesExactBytesOverALongerFile)
{
    FakeProjectHost host;
    TempDir dir;
    std::string path = dir.write("blink.prj", std::string(100000, 'x') + "\r\n");
    CProject project;
    project.projectFilePath = path;
    project.projectFolder = dir.str() + "/";
    project.settings.projectName = "blink";
    project.settings.toolkitName = "SDCC 8051";
    ASSERT_EQ(project.AddSource(dir.str() + "/main.c", true), 0);
    ASSERT_EQ(project.Save(), 0);
    EXPECT_EQ(readFile(path), joinLines({
                                  "# Quelmar Electronics Project File - DO NOT EDIT",
                                  "#", "# Project file version", "#",
                                  "VERSION=1.04", "AUTHOR=Quelmar",
                                  "#", "# Toolkit identification and environment", "#",
                                  "TOOLKIT DIR=", "TOOLKIT NAME=SDCC 8051", "TOOLKIT 16BIT=NO",
                                  "#", "# Micro-Controller Loader identification", "#",
                                  "LOADER NAME=",
                                  "#", "# What to do when we do builds", "#",
                                  "BUILD ENABLED=", "DOWNLOAD ENABLED=", "RUN MODE ENABLED=",
                                  "#", "# Toolkit specific commands", "#",
                                  "PREBUILD COMMAND=", "POSTBUILD COMMAND=", "POSTBUILD ALWAYS EXECUTE=",
                                  "COMPILE COMMAND=", "ASM COMMAND=", "LINK COMMAND=",
                                  "OUTPUT COMMAND=", "ASM EXTENSION=", "OBJ EXTENSION=", "OUTPUT FILE=",
                                  "OUTPUT EXTENSION=", "DEBUGGER=", "CHIP_ID=8051", "MANUFACTURER_ID=Generic",
                                  "OPEN_LISTING=NO", "SIMULATE_INTERRUPTS=NO", "SIMULATE_TIMERS=NO",
                                  "SIMULATE_COMPORTS=NO", "SIMULATE_PORTS_HW=NO",
                                  "#", "# Project sources", "#",
                                  "SOURCE=./main.c",
                                  "#", "# Project plugins", "#",
                              }));
}

TEST(ProjectSave, KeepsThePermissionsOfTheFile)
{
    FakeProjectHost host;
    TempDir dir;
    std::string path = dir.write("blink.prj", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    CProject project;
    project.projectFilePath = path;
    ASSERT_EQ(project.Save(), 0);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(readFile(path).starts_with(ProjectFileHeader));
}

// A member of the project's group saves another member's project file, in the group's
// folder and in one closed to the saver: it stays the owner's file of the group, with its
// permissions, and nothing is left beside it.
TEST(ProjectSave, AMembersSaveKeepsTheProjectFileTheOwners)
{
    if (!testsupport::SharedGroup::available())
        GTEST_SKIP() << "needs root to make files of other users and run a save as one of them";
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "in a folder closed to the saver" : "in the group's folder");
        testsupport::SharedGroup group;
        const std::string path = group.file("blink.prj", "old", closed);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        const int status = group.runAsSaver([&] {
            FakeProjectHost host;
            platform::MessageBoxAnswerer messages;
            CProject project;
            project.projectFilePath = path;
            return project.Save();
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(readFile(path).starts_with(ProjectFileHeader));
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(listing(group.folder(closed)), std::vector<std::string>{path});
    }
}

TEST(ProjectSave, FailuresAreReportedAndLeaveTheOldFile)
{
    FakeProjectHost host;
    TempDir dir;
    CProject project;
    {
        platform::MessageBoxAnswerer messages;
        EXPECT_EQ(project.Save(), 1208);
        EXPECT_TRUE(messages.shown().empty());
    }
    const std::string targets[] = {dir.file("missing-folder/blink.prj"), dir.str() + "/folder.prj"};
    fs::create_directory(dir.str() + "/folder.prj");
    writeFile(dir.file("folder.prj/inside"), "kept");
    for (const std::string& target : targets) {
        platform::MessageBoxAnswerer messages;
        std::vector<std::string> before = listing(dir.path());
        project.projectFilePath = target;
        EXPECT_EQ(project.Save(), 1205) << target;
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Cannot open project file for writing");
        EXPECT_EQ(listing(dir.path()), before) << "no temporary file is left behind";
    }
    EXPECT_EQ(readFile(dir.file("folder.prj/inside")), "kept");
}

// A save killed at any moment leaves the old file or the new one, whole. The child saves
// over and over; the parent kills it at a random moment within its first few saves, or at
// once when it sees the file neither old nor new.
TEST(ProjectSave, KilledSaveLeavesOldOrNewFileWhole)
{
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages;
    TempDir dir;
    CProject project;
    project.projectFilePath = dir.file("big.prj");
    project.projectFolder = dir.str() + "/";
    project.settings.projectName = "big";
    for (int i = 0; i < 20000; ++i) {
        CProjectItem item;
        item.SetRelativePath("src/module_with_a_long_name_" + std::to_string(i) + ".c");
        project.items.push_back(item);
    }
    project.settings.compileCommand = "old";
    ASSERT_EQ(project.Save(), 0);
    const std::string oldBytes = readFile(project.projectFilePath);
    project.settings.compileCommand = "new";
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(project.Save(), 0);
    auto saveTime = std::chrono::steady_clock::now() - started;
    const std::string newBytes = readFile(project.projectFilePath);
    ASSERT_GT(newBytes.size(), 500000u);

    std::mt19937 random(12345);
    for (int round = 0; round < 20; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = testsupport::forkChild([&] {
            project.Save(); // the first save of a new process is slow; time the later ones
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1)
                return 1;
            for (int i = 0;; ++i) {
                project.settings.compileCommand = i % 2 ? "old" : "new";
                project.Save();
            }
        });
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        auto deadline = std::chrono::steady_clock::now() + saveTime * static_cast<int>(random() % 300) / 100;
        while (std::chrono::steady_clock::now() < deadline) {
            std::error_code ec;
            auto size = fs::file_size(project.projectFilePath, ec);
            if (!ec && size != oldBytes.size() && size != newBytes.size())
                break;
        }
        kill(child, SIGKILL);
        EXPECT_EQ(testsupport::waitChild(child), -SIGKILL);
        std::string bytes = readFile(project.projectFilePath);
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes) << "round " << round << ": " << bytes.size() << " bytes";
    }
}

// A project written on Windows: CR LF, "\" separators, folders upper-cased by the old
// program, an old toolkit name.
TEST(ProjectOpen, OpensAProjectWrittenOnWindows)
{
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages;
    TempDir dir;
    std::string main = dir.write("proj/main.c", "");
    std::string io = dir.write("proj/src/io.c", "");
    std::string old = dir.write("proj/src/old.c", "");
    std::string lib = dir.write("lib/x.asm", "");
    std::string path = dir.write("proj/blink.prj", joinLines({
                                                       "# Quelmar Electronics Project File - DO NOT EDIT",
                                                       "#", "# Project file version", "#",
                                                       "VERSION=1.04", "AUTHOR=Quelmar",
                                                       "TOOLKIT DIR={ROOTDIR}\\TOOLKITS\\DALVIN",
                                                       "TOOLKIT NAME=Dalvin C 8051/52",
                                                       "TOOLKIT ENV=INCLUDE={TOOLKITDIR}\\INC",
                                                       "SOURCE=.\\main.c",
                                                       "SOURCE=SRC\\io.c",
                                                       "-SOURCE=SRC\\old.c",
                                                       "SOURCE=..\\LIB\\x.asm",
                                                       "SOURCE=SRC\\IO.C",
                                                       "CHIP_ID=AT89C52",
                                                   }) + "\r\n");
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.shown()[0].text;
    EXPECT_EQ(project.GetToolkitName(), "Dalvin C 8051-52");
    EXPECT_EQ(project.settings.toolkitEnv, (std::vector<std::string>{"INCLUDE={TOOLKITDIR}\\INC"}));
    EXPECT_EQ(project.GetChipId(), "AT89C52");
    ASSERT_EQ(project.GetItemCount(), 4u) << "SRC\\IO.C is the same file as SRC\\io.c";
    EXPECT_EQ(project.GetItemPath(0), main);
    EXPECT_EQ(project.GetItemPath(1), io);
    EXPECT_EQ(project.GetItemPath(2), old);
    EXPECT_FALSE(project.IsItemEnabled(2));
    EXPECT_EQ(project.GetItemPath(3), lib);
    EXPECT_EQ(project.GetItemRelativePath(1), "src/io.c");
    EXPECT_EQ(project.GetItemRelativePath(3), "../lib/x.asm");

    ASSERT_EQ(project.Save(), 0);
    std::string saved = readFile(path);
    EXPECT_NE(saved.find("\r\nSOURCE=src/io.c\r\n-SOURCE=src/old.c\r\nSOURCE=../lib/x.asm\r\n"), std::string::npos);
    EXPECT_NE(saved.find("\r\nTOOLKIT NAME=Dalvin C 8051-52\r\n"), std::string::npos);
}

// A project opened by a relative path keeps saving into its own folder after the current
// folder changed.
TEST(ProjectOpen, KeepsTheFullPath)
{
    FakeProjectHost host;
    TempDir dir, elsewhere;
    {
        CProject created;
        ASSERT_EQ(created.CreateNew("Generic", "8051", "", "blink", dir.str(), "SDCC 8051", nullptr), 0);
    }
    CProject project;
    {
        ScopedCurrentFolder here(dir.path());
        ASSERT_EQ(project.Open("blink.prj"), 0);
    }
    EXPECT_EQ(project.GetProjectFilePath(), dir.file("blink.prj"));
    ScopedCurrentFolder there(elsewhere.path());
    dir.write("main.c", "");
    ASSERT_EQ(project.AddSource(dir.file("main.c"), true), 0);
    ASSERT_EQ(project.Save(), 0);
    EXPECT_NE(readFile(dir.file("blink.prj")).find("SOURCE=./main.c"), std::string::npos);
    EXPECT_FALSE(fs::exists(elsewhere.file("blink.prj")));
}

TEST(ProjectOpen, CreateNewNamesTheFile)
{
    FakeProjectHost host;
    TempDir dir;
    ScopedCurrentFolder here(dir.path());
    fs::create_directory("sub");
    struct {
        std::string name, folder, file, projectName;
    } cases[] = {
        {"blink", dir.str(), dir.file("blink.prj"), "blink"},
        {"my.project", dir.str() + "/", dir.file("my.project"), "my"},
        {"rel", "sub", dir.file("sub/rel.prj"), "rel"},
        {".hidden", dir.str(), dir.file(".hidden"), ".hidden"},
    };
    for (const auto& c : cases) {
        CProject project;
        ASSERT_EQ(project.CreateNew("M", "C", "D", c.name, c.folder, "", nullptr), 0) << c.name;
        EXPECT_EQ(project.GetProjectFilePath(), c.file);
        EXPECT_EQ(project.GetProjectName(), c.projectName);
        EXPECT_EQ(project.settings.version, "1.04");
        EXPECT_EQ(project.settings.author, "Quelmar");
        EXPECT_TRUE(fs::exists(c.file));
        CProject opened;
        ASSERT_EQ(opened.Open(c.file), 0);
        EXPECT_EQ(opened.GetDebuggerName(), "D");
        EXPECT_EQ(opened.GetManufacturerId(), "M");
        EXPECT_EQ(opened.GetChipId(), "C");
    }
}

// Keys the file does not hold keep the toolkit's defaults, but the environment and link
// extensions are only those of the file.
TEST(ProjectOpen, FileValuesOverToolkitDefaults)
{
    FakeProjectHost host;
    COptions options;
    CBuildToolkitOptions toolkit;
    toolkit.name = "SDCC 8051";
    toolkit.compileCommand = "sdcc -c {SOURCEFILE}";
    toolkit.linkCommand = "default link";
    toolkit.Environment = {"SDCC_HOME=/usr"};
    toolkit.linkExtensions = "rel";
    toolkit.debugMapSupport = "SDCC map";
    toolkit.toolkit83Path = 0;
    options.userToolkitNames = {toolkit.name};
    options.userToolkits = {toolkit};
    host.options = &options;
    TempDir dir;
    std::string path = dir.write("p.prj", std::string(ProjectFileHeader) +
                                              "\r\nLINK COMMAND=file link\r\nTOOLKIT NAME=SDCC 8051\r\nVERSION=1.03");
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    EXPECT_EQ(project.GetCompileCommand(), "sdcc -c {SOURCEFILE}");
    EXPECT_EQ(project.GetLinkCommand(), "file link");
    EXPECT_TRUE(project.settings.toolkitEnv.empty());
    EXPECT_EQ(project.GetLinkExtensionCount(), 0u);
    EXPECT_EQ(project.GetDebugMapSupport(), "SDCC map");
    EXPECT_EQ(project.hasDebugMapSupport, 1);
    EXPECT_EQ(project.settings.toolkit83Path, 0);
    EXPECT_EQ(project.settings.version, "1.03");
    EXPECT_EQ(project.GetProjectName(), "p");
}

struct BadInputCase {
    const char* name;
    std::string bytes; // written as the project file, unless the file is a folder
    bool folder;
    int result;
    bool message;
};

std::string garbage()
{
    std::string bytes;
    std::mt19937 random(7);
    for (int i = 0; i < 65536; ++i)
        bytes += static_cast<char>(random());
    return bytes;
}

const BadInputCase badInputCases[] = {
    {"empty file", "", false, 1207, true},
    {"no header", "VERSION=1.04\r\nTOOLKIT NAME=SDCC 8051\r\nSOURCE=main.c", false, 1207, true},
    {"binary garbage", garbage(), false, 1207, true},
    {"a 10 MB line", std::string(10 << 20, 'Q'), false, 1207, true},
    {"a 10 MB line after the header",
     std::string(ProjectFileHeader) + "\r\nVERSION=1.04\r\nTOOLKIT NAME=" + std::string(10 << 20, 'T'), false, 0, false},
    {"header without version", std::string(ProjectFileHeader) + "\r\nTOOLKIT NAME=SDCC 8051", false, 1207, true},
    {"version out of range", std::string(ProjectFileHeader) + "\r\nVERSION=2.0\r\nTOOLKIT NAME=SDCC", false, 1207, true},
    {"a folder cannot be read", "", true, 1205, false},
};

void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, GivesItsCodeAndChangesNothing)
{
    const BadInputCase& c = GetParam();
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages({platform::IDYES});
    TempDir dir;
    std::string path = dir.file("p.prj");
    if (c.folder)
        fs::create_directory(path);
    else
        writeFile(path, c.bytes);
    std::vector<std::string> before = listing(dir.path());

    CProject project;
    EXPECT_EQ(project.Open(path), c.result);
    EXPECT_EQ(messages.shown().size(), c.message ? 1u : 0u);
    if (c.message) {
        EXPECT_EQ(messages.shown()[0].text, "This is not a valid project file");
    }
    if (c.result != 0) {
        EXPECT_FALSE(project.IsNamed());
        EXPECT_EQ(project.GetProjectFilePath(), "");
        EXPECT_EQ(project.GetItemCount(), 0u);
    }
    EXPECT_EQ(listing(dir.path()), before);
    if (!c.folder) {
        EXPECT_EQ(readFile(path), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(badInputCases), testsupport::CaseName());

// A project file without an extension is still a named project: its sources are found in
// its own folder, not in the folder of whatever document is active.
TEST(ProjectOpen, FileWithoutExtensionIsNamed)
{
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages({platform::IDYES});
    TempDir dir, other;
    host.activeDocument = other.file("doc.c");
    std::string main = dir.write("proj/main.c", "");
    const std::string text = std::string(ProjectFileHeader) + "\r\nVERSION=1.04\r\nTOOLKIT NAME=T\r\nSOURCE=.\\main.c";
    for (const std::string name : {"blink", ".prj"}) {
        std::string path = dir.write("proj/" + name, text);
        CProject project;
        ASSERT_EQ(project.Open(path), 0) << name;
        EXPECT_TRUE(project.IsNamed()) << name;
        EXPECT_EQ(project.GetProjectName(), name);
        ASSERT_EQ(project.GetItemCount(), 1u) << name;
        EXPECT_EQ(project.GetItemPath(0), main);
        EXPECT_EQ(readFile(path), text) << "nothing was removed and saved";
    }
    EXPECT_TRUE(messages.shown().empty());
}

TEST(ProjectOpen, EmptyOrMissingPath)
{
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages;
    TempDir dir;
    CProject project;
    EXPECT_EQ(project.Open(""), 1208);
    EXPECT_EQ(project.Open(dir.file("absent.prj")), 1205);
    EXPECT_EQ(project.Load(""), 1208);
    EXPECT_EQ(project.CheckProjectFile(""), 1208);
    EXPECT_TRUE(messages.shown().empty());
}

// Two enabled sources are gone, one is there, a disabled one is gone too.
class MissingFiles : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("proj/here.c", "");
        path = dir.write("proj/p.prj", std::string(ProjectFileHeader) +
                                           "\r\nVERSION=1.04\r\nTOOLKIT NAME=SDCC 8051\r\nSOURCE=gone1.c\r\n"
                                           "SOURCE=here.c\r\n-SOURCE=gone3.c\r\nSOURCE=sub/gone2.c");
        bytes = readFile(path);
    }
    std::string expectedQuestion() const
    {
        return "Some of the project files do not exist:\n\n" + dir.str() + "/proj/gone1.c\n" + dir.str() +
               "/proj/sub/gone2.c\n\nDo you want to remove them from the project?";
    }

    FakeProjectHost host;
    TempDir dir;
    std::string path, bytes;
};

TEST_F(MissingFiles, NoKeepsThemAndTheFile)
{
    platform::MessageBoxAnswerer messages({platform::IDNO});
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, "Missing files");
    EXPECT_EQ(messages.shown()[0].text, expectedQuestion());
    EXPECT_EQ(project.GetItemCount(), 4u);
    EXPECT_EQ(readFile(path), bytes);
}

TEST_F(MissingFiles, YesRemovesThemAndRewritesTheFile)
{
    platform::MessageBoxAnswerer messages({platform::IDYES});
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    ASSERT_EQ(project.GetItemCount(), 2u);
    EXPECT_EQ(project.GetItemRelativePath(0), "./here.c");
    EXPECT_EQ(project.GetItemRelativePath(1), "./gone3.c");
    std::string saved = readFile(path);
    EXPECT_NE(saved.find("\r\nSOURCE=./here.c\r\n-SOURCE=./gone3.c\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("gone1"), std::string::npos);
    EXPECT_EQ(saved.find("gone2"), std::string::npos);
}

// A project opened through a symbolic link (to the file, or to a folder above it) is the
// real project: its sources resolve from the real folder, so none is offered as missing and
// a Yes would have nothing to remove; saves go to the real file and the link stays a link.
TEST_F(MissingFiles, ProjectOpenedThroughALinkKeepsEverySource)
{
    dir.write("proj/gone1.c", "");
    dir.write("proj/sub/gone2.c", "");
    fs::create_directory(dir.path() / "links");
    fs::create_symlink(path, dir.path() / "links/alias.prj");
    fs::create_directory_symlink(dir.path() / "proj", dir.path() / "links/folder");
    const std::string real = fs::canonical(path).string();
    for (const std::string& through : {dir.file("links/alias.prj"), dir.file("links/folder/p.prj")}) {
        platform::MessageBoxAnswerer messages({platform::IDYES});
        CProject project;
        ASSERT_EQ(project.Open(through), 0) << through;
        EXPECT_TRUE(messages.shown().empty()) << through;
        EXPECT_EQ(project.GetProjectFilePath(), real);
        EXPECT_EQ(project.GetProjectName(), "p") << "the title names the real project";
        ASSERT_EQ(project.GetItemCount(), 4u);
        EXPECT_EQ(project.GetItemPath(0), fs::path(real).parent_path() / "gone1.c");
        ASSERT_EQ(project.Save(), 0);
        EXPECT_TRUE(fs::is_symlink(dir.path() / "links/alias.prj"));
        const std::string saved = readFile(path);
        for (const char* source : {"SOURCE=./gone1.c", "SOURCE=./here.c", "-SOURCE=./gone3.c", "SOURCE=sub/gone2.c"})
            EXPECT_NE(saved.find(source), std::string::npos) << source;
    }
}

// Something that is there under a source's name, but is no regular file, is not missing:
// the build refuses it by name instead of offering to drop it.
TEST_F(MissingFiles, AFifoUnderASourcesNameIsNotMissing)
{
    ASSERT_EQ(::mkfifo(dir.file("proj/gone1.c").c_str(), 0600), 0);
    platform::MessageBoxAnswerer messages({platform::IDNO});
    CProject project;
    ASSERT_EQ(project.Open(path), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Some of the project files do not exist:\n\n" + dir.str() +
                                            "/proj/sub/gone2.c\n\nDo you want to remove them from the project?");
}

} // namespace
