/*
 * Checks CProject through its public members: the defaults of a new project, what Reset keeps, how
 * output, download and temporary file names are derived, how sources are stored relative to the
 * project folder and found again, commands by extension, toolkit expansion, toolkit defaults from
 * an options store, loader requests and the debug load time. A FakeProjectHost on the stack
 * supplies what the project asks of its host: the active document, the options, the settings
 * dialog and a count of closed documents. platform::MessageBoxAnswerer records each message box
 * shown while it lives and answers them in turn. nameProject gives a project the name, folder and
 * file path that the naming and path methods read, with nothing written to disk.
 */
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "tests/common/TestSupport.h"
#include "platform/MessageBoxAnswerer.h"
#include "tests/ide_settings/ProjectTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace ide;

using testsupport::readFile;
using testsupport::TempDir;

namespace {

// A named project in a folder, without a file on disk.
void nameProject(CProject& project, const std::string& folder, const std::string& name)
{
    project.settings.projectName = name;
    // The folder is made to end in '/', so "/p" gives the folder "/p/" and the file
    // "/p/blink.prj". back() needs a character, so callers pass a non-empty folder.
    project.projectFolder = folder.back() == '/' ? folder : folder + "/";
    project.projectFilePath = project.projectFolder + name + ".prj";
}

TEST(CProject, NewProjectIsUnnamedWithDefaults)
{
    FakeProjectHost host;
    CProject project;
    EXPECT_FALSE(project.IsNamed());
    EXPECT_EQ(project.GetChipId(), "8051");
    EXPECT_EQ(project.GetManufacturerId(), "Generic");
    EXPECT_EQ(project.settings.toolkit83Path, 1);
    EXPECT_EQ(project.GetItemCount(), 0u);
    // The browse folder starts as the process's current folder.
    EXPECT_EQ(project.GetLastBrowseDirectory(), std::filesystem::current_path().string());
    EXPECT_EQ(project.GetTreeRootText(), "Project Files");
    // With no project and no active document the folder is "."; with an active document it is that
    // document's folder without its trailing '/', except that the root stays "/".
    EXPECT_EQ(project.GetProjectDir(), ".");
    host.activeDocument = "/work/a.c";
    EXPECT_EQ(project.GetProjectDir(), "/work");
    host.activeDocument = "/a.c";
    EXPECT_EQ(project.GetProjectDir(), "/");

    // GetSourceList appends rather than replaces, so "kept" stays first; an unnamed project lists
    // the active document as its only source.
    std::vector<std::string> sources{"kept"};
    project.GetSourceList(sources, true);
    EXPECT_EQ(sources, (std::vector<std::string>{"kept", "/a.c"}));

    // Once named, the tree root quotes the project name, and the project folder is returned with
    // its trailing '/'.
    nameProject(project, "/p", "blink");
    EXPECT_EQ(project.GetTreeRootText(), "'blink' Project Files");
    EXPECT_EQ(project.GetProjectDir(), "/p/");
}

TEST(CProject, ResetKeepsFileAndClearsTheRest)
{
    CProject project;
    nameProject(project, "/p", "blink");
    project.AddSource("/p/main.c", true);
    project.chipId = "X";
    project.hasDebugMapSupport = 1;
    project.settings.toolkitEnv = {"A=1"};
    project.settings.toolkit83Path = 0;
    project.settings.simulateTimers = 1;
    project.settings.debugger = "Sim";
    // Reset clears the items, chip, debug map flag and environment, restores short paths to 1 and
    // leaves the project unnamed. The simulate switches, the debugger and projectFilePath keep
    // their values.
    project.Reset();
    EXPECT_EQ(project.GetItemCount(), 0u);
    EXPECT_EQ(project.chipId, "8051");
    EXPECT_EQ(project.hasDebugMapSupport, 0);
    EXPECT_TRUE(project.settings.toolkitEnv.empty());
    EXPECT_EQ(project.settings.toolkit83Path, 1);
    EXPECT_FALSE(project.IsNamed());
    EXPECT_EQ(project.settings.simulateTimers, 1) << "simulate switches are not part of the reset";
    EXPECT_EQ(project.settings.debugger, "Sim");
    EXPECT_EQ(project.projectFilePath, "/p/blink.prj");
}

// One row per naming rule: the project settings and first item to set, the active document, and
// the expected output and temporary names. The name field only labels the instance.
struct OutputCase {
    const char* name;
    std::string projectName; // empty: unnamed
    std::string outputExtension;
    std::string outputFile;
    std::string toolkit;
    std::string firstItem;
    std::string activeDocument;
    std::string output;
    std::string temp;
};

// A leading run of dots on the extension still yields one dot: "..hex" with project "blink" gives
// "blink.hex". A set output file wins over the project name. For a toolkit named bascom, in any
// case, the output takes the first item's name up to its first dot: "/p/lcd.test.bas" gives
// "lcd.hex", and with no items only ".hex" is left.
const OutputCase outputCases[] = {
    {"named", "blink", "..hex", "", "SDCC 8051", "", "", "blink.hex", "blink.tmp"},
    {"named with an output file", "blink", "hex", "out/prog.ihx", "", "", "", "out/prog.ihx", "blink.tmp"},
    {"bascom takes the first item", "blink", "hex", "", "bascom 8051", "/p/lcd.test.bas", "", "lcd.hex", "blink.tmp"},
    {"bascom without a dot", "blink", "hex", "", "BASCOM 8051", "/p/lcd", "", "lcd.hex", "blink.tmp"},
    {"bascom without items", "blink", "hex", "", "BASCOM 8051", "", "", ".hex", "blink.tmp"},
    {"unnamed", "", "hex", "", "", "", "/w/main.c", "/w/main.hex", "/w/main.tmp"},
    {"unnamed without extension", "", "hex", "", "", "", "/w/make", "/w/makehex", "/w/maketmp"},
    {"a dot in a folder is no extension", "", "hex", "", "", "", "/home/u/my.dir/make", "/home/u/my.dir/makehex",
     "/home/u/my.dir/maketmp"},
    {"unnamed without a document", "", "hex", "", "", "", "", "hex", "tmp"},
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class OutputNames : public testing::TestWithParam<OutputCase> {};

// An unnamed project names its files after the active document, replacing its extension:
// "/w/main.c" gives "/w/main.hex". A document without an extension gets the text appended with no
// dot ("/w/make" gives "/w/makehex"), a dot in a folder name is not taken for an extension, and
// with no document only the bare extension is left.
TEST_P(OutputNames, OutputDownloadAndTemporaryFile)
{
    const OutputCase& c = GetParam();
    FakeProjectHost host;
    host.activeDocument = c.activeDocument;
    CProject project;
    if (!c.projectName.empty())
        nameProject(project, "/p", c.projectName);
    project.settings.outputExtension = c.outputExtension;
    project.settings.outputFile = c.outputFile;
    project.settings.toolkitName = c.toolkit;
    // With the default of 1, GetTempFileName would create the file, as the next test shows.
    project.settings.toolkit83Path = 0; // nothing is made on disk
    if (!c.firstItem.empty())
        project.AddSource(c.firstItem, true);
    EXPECT_EQ(project.GetOutputFilePath(), c.output);
    // The download file is the output file in every case of the table.
    EXPECT_EQ(project.GetDownloadFilePath(), c.output);
    // A named project's temporary file is the project name plus ".tmp", whatever the toolkit or
    // output file.
    EXPECT_EQ(project.GetTempFileName(), c.temp);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutputNames, testing::ValuesIn(outputCases), testsupport::CaseName());

// With short paths the temporary file must exist; it is made in the project folder, not in
// the current folder.
TEST(CProject, TemporaryFileIsMadeWhereItIsLookedFor)
{
    FakeProjectHost host;
    TempDir projectDir, elsewhere;
    std::filesystem::path before = std::filesystem::current_path();
    // The current folder is moved elsewhere, so a file made relative to it would show up in the
    // other folder rather than the project folder.
    std::filesystem::current_path(elsewhere.path());

    CProject project;
    nameProject(project, projectDir.str(), "blink");
    // The name returned is relative, yet the file is created in the project folder.
    EXPECT_EQ(project.GetTempFileName(), "blink.tmp");
    EXPECT_TRUE(std::filesystem::exists(projectDir.file("blink.tmp")));
    EXPECT_FALSE(std::filesystem::exists(elsewhere.file("blink.tmp")));

    // A second call finds the file already there and leaves its content alone.
    testsupport::writeFile(projectDir.file("blink.tmp"), "kept");
    EXPECT_EQ(project.GetTempFileName(), "blink.tmp");
    EXPECT_EQ(readFile(projectDir.file("blink.tmp")), "kept") << "an existing file is not emptied";

    CProject unnamed;
    host.activeDocument = projectDir.file("v1.2/make");
    // The folder has to exist before the call, because the temporary file is created in it. Its
    // "v1.2" name also checks that a dot in a folder is not taken for the extension.
    std::filesystem::create_directory(projectDir.file("v1.2"));
    EXPECT_EQ(unnamed.GetTempFileName(), projectDir.file("v1.2/maketmp"));
    EXPECT_TRUE(std::filesystem::exists(projectDir.file("v1.2/maketmp")));

    // The assertions above are all non-fatal EXPECTs, so this restore runs even when one of them
    // fails.
    std::filesystem::current_path(before);
}

TEST(CProject, TemporaryFileThatCannotBeMadeIsReported)
{
    FakeProjectHost host;
    platform::MessageBoxAnswerer messages;
    CProject project;
    // The folder does not exist, so the file cannot be made; the relative name is still returned
    // and one message box reports the failure.
    nameProject(project, "/nonexistent-tessaly-folder", "blink");
    EXPECT_EQ(project.GetTempFileName(), "blink.tmp");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Error get a short file name for file: blink.tmp");
}

// A source path as added, with the relative path it is stored under and its file name.
struct RelativeCase {
    std::string source;
    std::string relative;
    std::string fileName;
};

TEST(CProject, SourcesAreStoredRelativeToTheProjectFolder)
{
    // A file directly in the project folder is stored with a "./" prefix, a deeper file with its
    // plain relative path, and a file outside with one ".." per folder climbed; the case of names
    // is kept.
    const RelativeCase cases[] = {
        {"/p/proj/main.c", "./main.c", "main.c"},
        {"/p/proj/src/io.c", "src/io.c", "io.c"},
        {"/p/proj/src/drivers/Uart.C", "src/drivers/Uart.C", "Uart.C"},
        {"/p/lib/x.asm", "../lib/x.asm", "x.asm"},
        {"/q/y.c", "../../q/y.c", "y.c"},
    };
    CProject project;
    nameProject(project, "/p/proj", "blink");
    for (const RelativeCase& c : cases) {
        // AddSource returns 0 when the file is added.
        ASSERT_EQ(project.AddSource(c.source, true), 0) << c.source;
        // A new item is appended, so it is always the last index.
        std::size_t i = project.GetItemCount() - 1;
        EXPECT_EQ(project.GetItemRelativePath(i), c.relative);
        EXPECT_EQ(project.GetItemPath(i), c.source);
        EXPECT_EQ(project.GetItemFileName(i), c.fileName);
    }
    // Any index out of range gives an empty string: one past the end, the largest size_t, and 99.
    EXPECT_EQ(project.GetItemFileName(project.GetItemCount()), "");
    EXPECT_EQ(project.GetItemPath(static_cast<std::size_t>(-1)), "");
    EXPECT_EQ(project.GetItemRelativePath(99), "");
}

TEST(CProject, DuplicateSourcesAreRefusedAndNamesCompareExactly)
{
    CProject project;
    nameProject(project, "/p", "blink");
    EXPECT_EQ(project.AddSource("/p/Main.C", true), 0);
    // Adding the same path again is refused with 1209, the code whose error text is "Duplicate
    // files are not allowed inside the same project." The item count shows that nothing was added.
    EXPECT_EQ(project.AddSource("/p/Main.C", false), 1209);
    // Paths that differ only in case are separate items.
    EXPECT_EQ(project.AddSource("/p/main.c", true), 0) << "another file on a case-sensitive file system";
    EXPECT_EQ(project.GetItemCount(), 2u);

    // With two items differing only in case, the name has to match exactly: "MAIN.C" matches
    // neither item.
    EXPECT_EQ(project.FindSourcePath("main.c"), "/p/main.c");
    EXPECT_EQ(project.FindSourcePath("Main.C"), "/p/Main.C");
    EXPECT_EQ(project.FindSourcePath("MAIN.C"), "");

    // A disabled item is left out when GetSourceList is asked for enabled items only. With false
    // every item is listed, appended after what the list already holds.
    project.SetItemEnabled(0, false);
    std::vector<std::string> list;
    project.GetSourceList(list, true);
    EXPECT_EQ(list, (std::vector<std::string>{"/p/main.c"}));
    project.GetSourceList(list, false);
    EXPECT_EQ(list, (std::vector<std::string>{"/p/main.c", "/p/Main.C", "/p/main.c"}));

    // After the disabled first item is removed, the item that moves into index 0 stays enabled;
    // the flag does not pass on by index.
    project.RemoveSource(0);
    EXPECT_EQ(project.GetItemCount(), 1u);
    EXPECT_TRUE(project.IsItemEnabled(0));
    project.RemoveAllItems();
    project.RemoveSource(0); // nothing happens on an empty list
    EXPECT_EQ(project.GetItemCount(), 0u);
}

// A path naming an existing file is returned as it is, even though it is no item; a bare name with
// no such file resolves to the item of that name.
TEST(CProject, FindSourcePathPrefersAnExistingFile)
{
    TempDir dir;
    std::string existing = dir.write("io.c", "");
    CProject project;
    nameProject(project, "/p", "blink");
    project.AddSource("/p/io.c", true);
    EXPECT_EQ(project.FindSourcePath(existing), existing);
    EXPECT_EQ(project.FindSourcePath("io.c"), "/p/io.c");
}

// What an error line names is resolved once, for double click, F4 and Shift+F4 alike: the
// file at that path wins over an item that merely shares its file name.
TEST(CProject, FindSourcePathTakesTheExactPathBeforeAFileName)
{
    TempDir dir;
    CProject project;
    // The project folder is the temporary folder, so relative texts such as "b/main.c" are looked
    // up against it.
    nameProject(project, dir.str(), "blink");
    // Unlike the earlier test, where "MAIN.C" found nothing because two items differed from it
    // only in case, "IO.C" is the only item of that name, so "io.c" finds it.
    const std::string a = dir.write("a/main.c", ""), b = dir.write("b/main.c", ""), io = dir.write("IO.C", "");
    // "gone/util.c" is added but never written, which gives an item with no file behind it.
    for (const std::string& path : {a, b, io, dir.file("gone/util.c")})
        ASSERT_EQ(project.AddSource(path, true), 0);
    struct {
        const char* text;
        std::string found;
    } cases[] = {
        {"b/main.c", b},                  // relative to the project folder, as the tool was called
        {"a/main.c", a},
        {"main.c", a},                    // a bare name: the first item of that name
        {"gone/util.c", dir.file("gone/util.c")}, // no file there, but an item at that path
        {"util.c", dir.file("gone/util.c")},
        {"io.c", io},                     // only one item differs in case alone
        {"c/main.c", a},                  // no such path: the name decides
        {"other.c", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(project.FindSourcePath(c.text), c.found) << c.text;
    EXPECT_EQ(project.FindSourcePath(b), b) << "a full path stays itself";
}

TEST(CProject, CommandsAndLinkExtensions)
{
    CProject project;
    project.settings.compileCommand = "cc";
    project.settings.asmCommand = "as";
    // The asm extension is compared with the given extension ignoring case and selects the asm
    // command. "c", "pde" and "bas" in any case select the compile command, and "h" selects
    // nothing.
    struct {
        std::string asmExtension, extension;
        bool found;
        std::string command;
    } cases[] = {
        {"c", "C", true, "cc"},   {"ASM", "asm", true, "as"}, {"a51", "A51", true, "as"},
        {"asm", "h", false, ""},  {"asm", "pde", true, "cc"}, {"asm", "Bas", true, "cc"},
    };
    for (const auto& c : cases) {
        project.settings.asmExtension = c.asmExtension;
        // Starting from "stale" shows that the output is always overwritten, even with an empty
        // string when nothing is found.
        std::string command = "stale";
        EXPECT_EQ(project.GetCommandForExtension(c.extension, command), c.found) << c.extension;
        EXPECT_EQ(command, c.command) << c.extension;
    }

    // Pieces are trimmed and empty ones dropped, so " lib, ,obj ," keeps two extensions, and the
    // text is rebuilt joined by bare commas.
    project.settings.SetLinkExtensionsText(" lib, ,obj ,");
    EXPECT_EQ(project.GetLinkExtensionCount(), 2u);
    EXPECT_EQ(project.GetLinkExtension(0), "lib");
    EXPECT_EQ(project.GetLinkExtension(1), "obj");
    EXPECT_EQ(project.settings.GetLinkExtensionsText(), "lib,obj");
    // Link extensions compare ignoring case.
    EXPECT_TRUE(project.IsLinkExtension("OBJ"));
    EXPECT_FALSE(project.IsLinkExtension("rel"));
    // AddLinkExtension trims its argument and ignores one that is blank.
    project.AddLinkExtension("  rel\t");
    project.AddLinkExtension("   ");
    EXPECT_EQ(project.settings.GetLinkExtensionsText(), "lib,obj,rel");
}

TEST(CProject, ToolkitFolderAndEnvironmentExpand)
{
    FakeProjectHost host;
    COptions options;
    // The project reaches these options through the host, and RootDir is what replaces {ROOTDIR}.
    options.RootDir = "/opt/kit";
    host.options = &options;
    CProject project;
    project.settings.toolkitDir = "{ROOTDIR}/sdcc";
    // Every {TOOLKITDIR} is replaced by the already expanded toolkit folder; entries without a
    // placeholder pass through unchanged.
    project.settings.toolkitEnv = {"PATH={TOOLKITDIR}/bin:{TOOLKITDIR}", "PLAIN=1"};
    EXPECT_EQ(project.GetToolkitDir(), "/opt/kit/sdcc");
    EXPECT_EQ(project.GetToolkitDirForCommand(), "/opt/kit/sdcc");
    EXPECT_EQ(project.GetRootDirForCommand(), "/opt/kit");
    // GetEnvironment replaces the vector's contents ("stale" is gone). true expands the
    // placeholders; false returns the entries as stored.
    std::vector<std::string> env{"stale"};
    project.settings.GetEnvironment(env, true);
    EXPECT_EQ(env, (std::vector<std::string>{"PATH=/opt/kit/sdcc/bin:/opt/kit/sdcc", "PLAIN=1"}));
    project.settings.GetEnvironment(env, false);
    EXPECT_EQ(env, project.settings.toolkitEnv);
}

TEST(CProject, ToolkitDefaultsComeFromTheStore)
{
    COptions options;
    CBuildToolkitOptions toolkit;
    toolkit.name = "SDCC 8051";
    toolkit.toolkitDir = "/usr/bin";
    toolkit.Environment = {"SDCC_HOME=/usr"};
    toolkit.toolkit83Path = 0;
    toolkit.compileCommand = "sdcc -c";
    toolkit.asmExtension = "asm";
    toolkit.linkExtensions = "rel, lib";
    toolkit.outputExtension = "ihx";
    toolkit.debugMapSupport = "SDCC map";
    toolkit.postBuildAlwaysExecute = "NO";
    options.userToolkitNames = {toolkit.name};
    options.userToolkits = {toolkit};
    options.loader = "Vantor/Orrin Loader";
    options.buildEnabled = 1;
    options.loaderEnabled = 0;
    options.runEnabled = 1;

    CProject project;
    project.settings.debugger = "Sim";
    project.settings.simulateTimers = 1;
    // With a null store the call returns without changing any setting.
    project.ApplyToolkitDefaults(nullptr, "SDCC 8051");
    EXPECT_EQ(project.settings.toolkitName, "") << "without a store nothing happens";

    // The toolkit is looked up by name among the user toolkits and its fields are copied. The link
    // text "rel, lib" is split and trimmed, the store's integer switches become "yes" or "no", the
    // loader name comes from options.loader, and a non-empty debug map support here sets
    // hasDebugMapSupport to 1.
    project.ApplyToolkitDefaults(&options, "SDCC 8051");
    const CProjectSettings& s = project.settings;
    EXPECT_EQ(s.toolkitName, "SDCC 8051");
    EXPECT_EQ(s.toolkitDir, "/usr/bin");
    EXPECT_EQ(s.toolkitEnv, toolkit.Environment);
    EXPECT_EQ(s.toolkit83Path, 0);
    EXPECT_EQ(s.compileCommand, "sdcc -c");
    EXPECT_EQ(s.linkExtensions, (std::vector<std::string>{"rel", "lib"}));
    EXPECT_EQ(s.outputExtension, "ihx");
    EXPECT_EQ(s.postBuildAlwaysExecute, "NO");
    EXPECT_EQ(s.loaderName, "Vantor/Orrin Loader");
    EXPECT_EQ(s.buildEnabled, "yes");
    EXPECT_EQ(s.downloadEnabled, "no");
    EXPECT_EQ(s.runModeEnabled, "yes");
    EXPECT_EQ(s.debugMapSupport, "SDCC map");
    EXPECT_EQ(project.hasDebugMapSupport, 1);
    // Debugger and simulate settings are not part of a toolkit and stay as they were.
    EXPECT_EQ(s.debugger, "Sim");
    EXPECT_EQ(s.simulateTimers, 1);
}

TEST(CProject, LoaderRequests)
{
    FakeProjectHost host;
    COptions options;
    LoaderOptions loader;
    loader.name = "Vantor/Orrin Loader";
    loader.loaderType = "internal";
    options.userLoaderNames = {loader.name};
    options.userLoaders = {loader};
    host.options = &options;
    // The host's address only serves as a non-null pointer; the check after the first call shows
    // that GetLoader sets the output to null.
    CIdeLoader* out = reinterpret_cast<CIdeLoader*>(&host); // must be cleared

    CProject unnamed;
    // An unnamed project uses options.loader: empty gives 2101, a name not in the store gives
    // 2100, and a known name gets as far as 2111.
    EXPECT_EQ(unnamed.GetLoader(out), 2101) << "no default loader selected";
    EXPECT_EQ(out, nullptr);
    options.loader = "Gone";
    EXPECT_EQ(unnamed.GetLoader(out), 2100);
    options.loader = loader.name;
    EXPECT_EQ(unnamed.GetLoader(out), 2111) << "no loader objects can be made yet";

    // A named project uses its own loaderName instead, and when that is empty it asks whether to
    // pick a loader.
    CProject project;
    nameProject(project, "/p", "blink");
    {
        // The answerer replies No to the first box, so GetLoader returns 2101 without opening the
        // settings dialog.
        platform::MessageBoxAnswerer messages({platform::IDNO});
        EXPECT_EQ(project.GetLoader(out), 2101);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text,
                  "No loader has been selected for this project.Do you want to select a loader now ?");
    }
    {
        platform::MessageBoxAnswerer messages({platform::IDYES});
        // Stands in for the settings dialog: it picks a loader name missing from the store and
        // reports success, so the code goes on and returns 2100 for the unknown name.
        host.editSettings = [&] {
            project.settings.loaderName = "Gone";
            return true;
        };
        EXPECT_EQ(project.GetLoader(out), 2100);
        EXPECT_EQ(messages.shown().size(), 1u);
    }
    {
        platform::MessageBoxAnswerer messages({platform::IDYES});
        // With a loader already named, no question is asked and the result is the same 2111 as for
        // an unnamed project with that loader.
        project.settings.loaderName = loader.name;
        EXPECT_EQ(project.GetLoader(out), 2111);
        EXPECT_TRUE(messages.shown().empty()) << "a chosen loader asks nothing";
        EXPECT_EQ(out, nullptr);
    }
}

TEST(CProject, DebugLoadTimeAndClose)
{
    FakeProjectHost host;
    CProject project;
    // The load time starts at 0 and is compared exactly.
    EXPECT_FALSE(project.DebugLoadTimeDiffers(0));
    project.SetDebugLoadTime(1700000000);
    EXPECT_TRUE(project.DebugLoadTimeDiffers(0));
    EXPECT_FALSE(project.DebugLoadTimeDiffers(1700000000));
    // Close(false) leaves the documents alone; Close(true) makes the host close them, and its
    // counter rises by one.
    project.Close(false);
    EXPECT_EQ(host.documentsClosed, 0);
    project.Close(true);
    EXPECT_EQ(host.documentsClosed, 1);
}

} // namespace
