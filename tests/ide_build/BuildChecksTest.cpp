// What a build checks before its tools run, so that no user's file is lost: the names it
// writes are no source, no other step's file, no link leading out of the project or onto a
// file it does not make, no file with other names and nothing a tool cannot write as a file;
// by the check functions on real files and by whole builds (batch and the Compile command),
// the kit's own command templates among them.
#include "ide/build/BuildFileChecks.h"
#include "ide/settings/IdeStrings.h"
#include "ide/settings/ResultCodes.h"
#include "platform/Registry.h"
#include "tests/ide_build/BuildEngineFixture.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace buildtest;

namespace {

// With the kit's SDCC commands, x.c and x.asm both build x.rel and sdcc writes its x.asm
// beside the object: the build is refused before anything runs, naming both files, and
// x.asm keeps its bytes. The same for the Compile command on x.c.
TEST_F(BuildEngineTest, SourcesThatWouldBeOneFileAreRefusedBeforeAnythingRuns)
{
    openExample();
    const std::string asmText = "; hand-written\n\t.area CSEG (CODE)\n";
    ASSERT_EQ(host.project->AddSource(dir.write("x.c", "void x(void) {}\n"), true), 0);
    ASSERT_EQ(host.project->AddSource(dir.write("x.asm", asmText), true), 0);
    const auto before = fs::last_write_time(dir.path() / "x.asm");
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1113);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("'" + dir.file("x.c") + "'"), std::string::npos) << host.messages[0];
    EXPECT_NE(host.messages[0].find("'" + dir.file("x.asm") + "'"), std::string::npos) << host.messages[0];
    EXPECT_EQ(testsupport::readFile(dir.file("x.asm")), asmText);
    EXPECT_EQ(fs::last_write_time(dir.path() / "x.asm"), before);
    for (const char* made : {"x.rel", "blinky.rel", "delay.rel", "led.rel", "blinky.hex"})
        EXPECT_FALSE(fs::exists(dir.path() / made)) << made << " was built";
    EXPECT_EQ(host.paneText(), host.messages[0]) << "only the refusal, no tool's line";

    // Compiling x.c alone would still write x.asm: refused too, also with x.asm disabled.
    host.project->SetItemEnabled(host.project->GetItemCount() - 1, false);
    host.activeDocument = dir.file("x.c");
    host.messages.clear();
    engine.OnCompile();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Building '" + dir.file("x.c") + "' would overwrite the source '" + dir.file("x.asm") +
                                    "'. Nothing was built.");
    EXPECT_EQ(testsupport::readFile(dir.file("x.asm")), asmText);
    EXPECT_FALSE(fs::exists(dir.path() / "x.rel"));
}

// Ctrl+F7 on a source whose listing's name is a link to another source, or another name of
// its file (a hard link): refused before the compiler runs, naming both, and that source
// keeps its bytes.
TEST_F(BuildEngineTest, TheCompileCommandWritesNothingThroughALink)
{
    openExample();
    const std::string delay = testsupport::readFile(dir.file("delay.c"));
    host.activeDocument = dir.file("blinky.c");
    const std::string start = "Building '" + dir.file("blinky.c") + "' would write '" + dir.file("blinky.lst") + "', ";
    const std::string delayPath = fs::canonical(dir.path() / "delay.c").string();
    for (const bool hard : {false, true}) {
        SCOPED_TRACE(hard ? "hard link" : "symbolic link");
        fs::remove(dir.path() / "blinky.lst");
        if (hard)
            fs::create_hard_link(dir.path() / "delay.c", dir.path() / "blinky.lst");
        else
            fs::create_symlink("delay.c", dir.path() / "blinky.lst");
        host.messages.clear();
        engine.OnCompile();
        ASSERT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(host.messages);
        EXPECT_EQ(host.messages[0],
                  start + (hard ? "whose file has another name, '" + delayPath +
                                      "'; a tool would write into that file, and the build does not write into a "
                                      "file that has other names. Nothing was built."
                                : "which is a link to '" + delayPath +
                                      "', a file this build does not make; the build does not write through it. "
                                      "Nothing was built."));
        EXPECT_EQ(testsupport::readFile(dir.file("delay.c")), delay);
        EXPECT_FALSE(fs::exists(dir.path() / "blinky.rel"));
    }
}

// F7 with a pre-build command that makes a name the build writes a link (symbolic or hard)
// onto a file of the project's own: the names are judged again before the first compile,
// so the build stops there with the step and the name in the Build pane and a result text
// of its own, and every file of the project keeps its bytes.
TEST_F(BuildEngineTest, ALinkThatThePreBuildCommandMakesIsRefusedBeforeTheFirstCompile)
{
    RegisterIdeStrings();
    struct Case {
        const char* name;
        std::string preBuild;
        std::string refusalStart; // after the project's folder
    };
    const std::string blinky = "Building '" + dir.file("blinky.c") + "' would write '" + dir.file("");
    const Case cases[] = {
        {"the listing made a link to a header", "ln -sf delay.h blinky.lst", blinky + "blinky.lst', which is a link to '"},
        {"the listing made another name of a header", "ln -f delay.h blinky.lst",
         blinky + "blinky.lst', whose file has another name, '"},
        {"the object made another name of its source", "ln -f blinky.c blinky.rel",
         blinky + "blinky.rel', whose file has another name, '"},
        {"the link script made a link to the project file", "ln -sf blinky.prj blinky.lk",
         "Linking the project would write '" + dir.file("blinky.lk") + "', which is a link to '"},
        {"the program made another name of the assembler source", "ln -f led.asm blinky.hex",
         "Generating the output file would write '" + dir.file("blinky.hex") + "', whose file has another name, '"},
    };
    openExample();
    const std::vector<std::string> own = {"blinky.c", "delay.c", "delay.h", "led.asm", "blinky.prj"};
    std::map<std::string, std::string> before;
    for (const std::string& file : own)
        before[file] = testsupport::readFile(dir.file(file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path()))
            if (std::find(own.begin(), own.end(), e.path().filename().string()) == own.end())
                fs::remove_all(e.path());
        host.project->settings.preBuildCommand = c.preBuild;
        host.messages.clear();
        host.pane.clear();
        EXPECT_EQ(engine.OnBuild(), kBuildNameNotItsOwn);
        EXPECT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(host.messages);
        if (!host.messages.empty()) {
            EXPECT_EQ(host.messages[0].rfind(c.refusalStart, 0), 0u) << host.messages[0];
        }
        const std::string pane = host.paneText();
        EXPECT_NE(pane.find("Running pre-build command..."), std::string::npos) << pane;
        EXPECT_EQ(pane.find("Compiling"), std::string::npos) << pane;
        ASSERT_FALSE(host.pane.empty());
        EXPECT_EQ(host.pane.back().text, "A name the build would write is not a file of its own: nothing was built.");
        for (const std::string& file : own)
            EXPECT_EQ(testsupport::readFile(dir.file(file)), before[file]) << file;
        for (const char* made : {"delay.rel", "led.rel"})
            EXPECT_FALSE(fs::exists(dir.path() / made)) << made << " was built";
    }
}

TEST(BuildFileChecksTest, ProductsMayNotBeSourcesOrEachOther)
{
    testsupport::TempDir dir;
    const std::string p = dir.str();
    fs::create_directory(dir.path() / "real");
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "alias");
    struct Case {
        const char* name;
        std::vector<BuildProduct> products;
        std::vector<std::string> sources;
        std::string message;
    } cases[] = {
        {"distinct files", {{p + "/a.rel", p + "/a.c"}, {p + "/a.asm", p + "/a.c"}, {p + "/b.rel", p + "/b.asm"}},
         {p + "/a.c", p + "/b.asm"}, ""},
        {"two sources, one object", {{p + "/x.rel", p + "/x.c"}, {p + "/x.rel", p + "/x.asm"}}, {p + "/x.c", p + "/x.asm"},
         "The sources '" + p + "/x.c' and '" + p + "/x.asm' would both be built into '" + p + "/x.rel'. Nothing was built."},
        {"a product is a source", {{p + "/x.asm", p + "/x.c"}}, {p + "/x.c", p + "/x.asm"},
         "Building '" + p + "/x.c' would overwrite the source '" + p + "/x.asm'. Nothing was built."},
        {"the same file by a dot step", {{p + "/sub/../x.asm", p + "/x.c"}}, {p + "/x.asm"},
         "Building '" + p + "/x.c' would overwrite the source '" + p + "/x.asm'. Nothing was built."},
        {"the same file through a link", {{p + "/alias/m.asm", p + "/real/m.c"}}, {p + "/real/m.asm"},
         "Building '" + p + "/real/m.c' would overwrite the source '" + p + "/real/m.asm'. Nothing was built."},
        {"the output is a source", {{p + "/main.c", ""}}, {p + "/main.c"},
         "Linking the project would overwrite the source '" + p + "/main.c'. Nothing was built."},
        {"the output is an object", {{p + "/m.rel", p + "/m.c"}, {p + "/m.rel", ""}}, {p + "/m.c"},
         "Building '" + p + "/m.c' and linking the project would both write '" + p + "/m.rel'. Nothing was built."},
        {"the output step's program is a source", {{p + "/main.c", "", true}}, {p + "/main.c"},
         "Generating the output file would overwrite the source '" + p + "/main.c'. Nothing was built."},
        {"the output step's program is an object", {{p + "/m.rel", "", true}, {p + "/m.rel", p + "/m.c"}}, {p + "/m.c"},
         "Building '" + p + "/m.c' and generating the output file would both write '" + p + "/m.rel'. Nothing was built."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProductClash(c.products, c.sources), c.message) << c.name;
}

TEST(BuildFileChecksTest, OnlyRegularFilesOrAbsentOnesAreSources)
{
    testsupport::TempDir dir;
    const std::string file = dir.write("main.c", ""), fifo = dir.file("pipe.c");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(file, dir.path() / "link.c");
    fs::create_directory(dir.path() / "folder.c");
    auto refusal = [](const std::string& path) {
        return "The source '" + path + "' is not a regular file (a FIFO, a device or a folder) and cannot be built. "
               "Nothing was built.";
    };
    EXPECT_EQ(FindSourceThatIsNoFile({file, dir.file("link.c"), dir.file("gone.c")}), "");
    EXPECT_EQ(FindSourceThatIsNoFile({file, fifo}), refusal(fifo));
    EXPECT_EQ(FindSourceThatIsNoFile({"/dev/zero"}), refusal("/dev/zero"));
    EXPECT_EQ(FindSourceThatIsNoFile({dir.file("folder.c")}), refusal(dir.file("folder.c")));
}

// A FIFO as a source blocks a compiler that opens it: the build refuses it before anything
// runs, and returns (a build that hung would never get here).
TEST_F(BuildEngineTest, SourceThatIsNoRegularFileIsRefusedBeforeAnythingRuns)
{
    makeProject({"main.c"});
    ASSERT_EQ(::mkfifo(dir.file("pipe.c").c_str(), 0600), 0);
    ASSERT_EQ(host.project->AddSource(dir.file("pipe.c"), true), 0);
    ASSERT_EQ(host.project->AddSource("/dev/zero", true), 0);
    engine.SetBatchMode(true);
    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_NE(engine.GetBuildLog().Text().find("The source '" + dir.file("pipe.c") + "' is not a regular file"),
              std::string::npos)
        << engine.GetBuildLog().Text();
    EXPECT_FALSE(fs::exists(dir.path() / "main.o"));
    host.project->RemoveSource(1);
    engine.ClearBuildLog();
    EXPECT_EQ(engine.BuildAll(downloadFile), 1110);
    EXPECT_NE(engine.GetBuildLog().Text().find("The source '/dev/zero' is not a regular file"), std::string::npos);
}

TEST(BuildFileChecksTest, ObjectsOfOutsideSourcesGoIntoTheProjectUnderNamesThatCannotClash)
{
    struct Case {
        const char* name;
        const char* source;
        const char* objExtension;
        std::string object;
    } cases[] = {
        {"in the project folder: beside it", "/p/proj/main.c", "rel", "/p/proj/main.rel"},
        {"in a subfolder: beside it", "/p/proj/src/io.c", "rel", "/p/proj/src/io.rel"},
        {"no object extension: out", "/p/proj/main.c", "", "/p/proj/main.out"},
        {"a folder with a dot", "/p/proj/v1.2/lcd.test.c", "rel", "/p/proj/v1.2/lcd.test.rel"},
        {"one step up", "/p/x/important.c", "rel", "/p/proj/outside-objects/1up/x/important.rel"},
        {"the folder above itself", "/p/important.c", "rel", "/p/proj/outside-objects/1up/important.rel"},
        {"a far folder", "/usr/share/lib/x.asm", "rel", "/p/proj/outside-objects/2up/usr/share/lib/x.rel"},
        {"dot steps folded first", "/p/proj/src/../../x/important.c", "rel",
         "/p/proj/outside-objects/1up/x/important.rel"},
        {"a folder beside that starts like it", "/p/project2/a.c", "rel", "/p/proj/outside-objects/1up/project2/a.rel"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ObjectFilePath(c.source, "/p/proj/", c.objExtension), c.object) << c.name;
    // Two outside sources of one name in different folders get different objects.
    EXPECT_NE(ObjectFilePath("/p/a/x.c", "/p/proj/", "rel"), ObjectFilePath("/p/b/x.c", "/p/proj/", "rel"));
}

TEST(BuildFileChecksTest, AnExistingOutputFileMustBeOfTheKindTheBuildWrites)
{
    testsupport::TempDir dir;
    const std::string hex = ":03000000020006F5\r\n:00000001FF\r\n";
    auto notOfKind = [](const std::string& path, const char* kind) {
        return "The output file '" + path + "' is not an " + kind + " file, and the build writes " + kind +
               ": it does not write over a file it did not make. Nothing was built.";
    };
    fs::create_directory(dir.path() / "folder.hex");
    struct Case {
        const char* name;
        std::string path;
        const char* outputExtension;
        std::string message;
    } cases[] = {
        {"absent", dir.file("gone.hex"), "hex", ""},
        {"empty", dir.write("empty.hex", ""), "hex", ""},
        {"Intel HEX", dir.write("old.hex", hex), "hex", ""},
        {"Intel HEX with LF only and a blank line", dir.write("lf.ihx", ":00000001FF\n\n"), "", ""},
        {"a text named .hex", dir.write("notes.hex", "my notes\n"), "hex", notOfKind(dir.file("notes.hex"), "Intel HEX")},
        {"a text whose kind the output extension names", dir.write("notes.txt", "my notes\n"), "hex",
         notOfKind(dir.file("notes.txt"), "Intel HEX")},
        {"a record and then text", dir.write("mixed.hex", ":00000001FF\nand my notes\n"), "hex",
         notOfKind(dir.file("mixed.hex"), "Intel HEX")},
        {"a text of a kind the build cannot tell", dir.write("notes.bin", "my notes\n"), "bin", ""},
        {"ELF", dir.write("a.elf", std::string("\x7f" "ELF\x01\x01", 6)), "elf", ""},
        {"HEX where ELF is written", dir.write("b.elf", hex), "hex", notOfKind(dir.file("b.elf"), "ELF")},
        {"a folder", dir.file("folder.hex"), "hex",
         "The output file '" + dir.file("folder.hex") +
             "' is a folder, not a regular file; the build does not write over it. Nothing was built."},
        {"a FIFO", dir.file("pipe.hex"), "hex",
         "The output file '" + dir.file("pipe.hex") +
             "' is a named pipe (FIFO), not a regular file; the build does not write over it. Nothing was built."},
        {"a device", "/dev/null", "hex",
         "The output file '/dev/null' is a character device, not a regular file; the build does not write over it. "
         "Nothing was built."},
    };
    ASSERT_EQ(::mkfifo(dir.file("pipe.hex").c_str(), 0600), 0);
    for (const Case& c : cases)
        EXPECT_EQ(FindOutputOfAnotherKind(c.path, c.outputExtension), c.message) << c.name;
}

namespace {

// Every file below a folder with its bytes, by its path relative to the folder.
std::map<std::string, std::string> folderContents(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? testsupport::readFile(e.path().string()) : "<folder>";
    return files;
}

} // namespace

// The issue a user met: a source in another folder beside a hand-written listing of the same
// name, and an output file that names an unrelated text. The real SDCC toolkit builds.
TEST_F(BuildEngineTest, ABuildWritesNothingOutsideTheProjectThatItDidNotMake)
{
    const fs::path project = dir.path() / "proj", outside = dir.path() / "x", other = dir.path() / "other";
    testsupport::copyKitExample("blinky", project);
    fs::create_directories(outside);
    fs::create_directories(other);
    testsupport::writeFile((outside / "important.c").string(), "int important(int a)\n{\n    return a + 1;\n}\n");
    testsupport::writeFile((outside / "important.asm").string(), "; written by hand, kept by hand\n");
    testsupport::writeFile((other / "notes.txt").string(), "not a program\n");
    ASSERT_EQ(host.project->Open((project / "blinky.prj").string()), 0);
    ASSERT_EQ(host.project->AddSource((outside / "important.c").string(), true), 0);
    host.project->settings.outputFile = "../other/notes.txt";
    const auto outsideBefore = folderContents(outside), otherBefore = folderContents(other),
               projectBefore = folderContents(project);

    std::string downloadFile;
    EXPECT_EQ(engine.BuildAll(downloadFile), 1105);
    const std::string refusal = "The output file '" + (other / "notes.txt").string() +
                                "' is not an Intel HEX file, and the build writes Intel HEX: it does not write over a "
                                "file it did not make. Nothing was built.";
    EXPECT_EQ(host.messages, std::vector<std::string>{refusal});
    EXPECT_NE(host.paneText().find(refusal), std::string::npos);
    // Stopped before any tool ran: not even the project folder changed.
    EXPECT_EQ(folderContents(project), projectBefore);
    EXPECT_EQ(folderContents(outside), outsideBefore);
    EXPECT_EQ(folderContents(other), otherBefore);

    // With its own output file the project builds, and the outside source's products are
    // the project's.
    host.project->settings.outputFile = "";
    host.messages.clear();
    ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
    EXPECT_EQ(folderContents(outside), outsideBefore);
    EXPECT_EQ(folderContents(other), otherBefore);
    const fs::path objects = project / "outside-objects" / "1up" / "x";
    for (const char* made : {"important.rel", "important.asm", "important.lst", "important.sym", "important.rst"})
        EXPECT_TRUE(fs::exists(objects / made)) << made;
    EXPECT_EQ(testsupport::readFile((project / "blinky.hex").string()).rfind(":", 0), 0u);
    EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.messages);
}

// With no output command the link writes the program, and SDCC puts its side files (.map, .lk,
// .mem, .cdb, .omf) beside it. An output file in another folder, beside the user's own files of
// those names: the real SDCC toolkit builds, twice, and that folder gains only the program.
TEST_F(BuildEngineTest, ALinkThatWritesAProgramOutsideTheProjectLeavesItsSideFilesInTheProject)
{
    const fs::path project = dir.path() / "proj", out = dir.path() / "out";
    testsupport::copyKitExample("blinky", project);
    fs::create_directories(out);
    for (const char* mine : {"blinky.map", "blinky.lk", "blinky.mem", "blinky.cdb", "blinky.omf"})
        testsupport::writeFile((out / mine).string(), std::string("my own ") + mine + "\n");
    ASSERT_EQ(host.project->Open((project / "blinky.prj").string()), 0);
    host.project->settings.outputCommand = "";
    host.project->settings.outputFile = "../out/blinky.hex";
    auto outBefore = folderContents(out);

    for (int build = 0; build < 2; ++build) {
        std::string downloadFile;
        ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
        EXPECT_EQ(downloadFile, "../out/blinky.hex");
        auto outAfter = folderContents(out);
        const std::string program = outAfter["blinky.hex"];
        EXPECT_EQ(program.rfind(":", 0), 0u);
        EXPECT_EQ(program, testsupport::readFile((project / "blinky.tmp").string()));
        outAfter.erase("blinky.hex");
        EXPECT_EQ(outAfter, outBefore) << build;
        for (const char* side : {"blinky.map", "blinky.lk", "blinky.cdb"})
            EXPECT_TRUE(fs::exists(project / side)) << side;
        EXPECT_NE(host.paneText().find("Copying the linked program to '../out/blinky.hex'...\n"), std::string::npos);
        EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.messages);
    }
}

// A folder of the project that is a link to a folder of the user's own is outside the
// project, and so is a ".." after it, or a name that is a link leading out where a tool writes
// beside an object or the link's output: the real SDCC toolkit builds, and the user's folder
// is as it was, but for the program when the project's output file lies there; or the build
// stops before any tool runs and says which name leads where.
TEST_F(BuildEngineTest, ABuildWritesNothingThroughALinkThatLeadsOutOfTheProject)
{
    struct Case {
        std::string name;
        // Makes the links and the user's files, and changes the opened project.
        std::function<void(const fs::path& proj, const fs::path& mine, CProject& project)> setUp;
        int result;
        // The refusal's message, or how it begins; none when the build runs.
        std::function<std::string(const fs::path& proj, const fs::path& mine)> refusalStart;
        std::vector<std::string> gained; // the files the user's folder gains
        std::string object; // where the object of the source behind the link goes, if any
    };
    const fs::path outsideSource = dir.write("lib/important.c", "int important(int a)\n{\n    return a + 1;\n}\n");
    auto ownFiles = [](const fs::path& folder, std::initializer_list<const char*> names) {
        for (const char* own : names)
            testsupport::writeFile((folder / own).string(), std::string("my own ") + own + "\n");
    };
    std::vector<Case> cases = {
        {"a source folder that is a link",
         [&](const fs::path& proj, const fs::path& mine, CProject& project) {
             fs::copy_file(outsideSource, mine / "important.c");
             testsupport::writeFile((mine / "important.asm").string(), "; written by hand, kept by hand\n");
             fs::create_directory_symlink(mine, proj / "linkdir");
             ASSERT_EQ(project.AddSource((proj / "linkdir" / "important.c").string(), true), 0);
         },
         0, nullptr, {}, "outside-objects/0up/linkdir/important.rel"},
        {"an outside-objects folder that is a link",
         [&](const fs::path& proj, const fs::path& mine, CProject& project) {
             fs::create_directory_symlink(mine, proj / "outside-objects");
             ASSERT_EQ(project.AddSource(outsideSource.string(), true), 0);
         },
         kBuildNameNotItsOwn,
         [&](const fs::path& proj, const fs::path&) {
             return "Building '" + outsideSource.string() + "' would write '" +
                    (proj / "outside-objects/2up/lib/important.rel").string() + "', which a link leads out of the project";
         },
         {}, ""},
        {"an output folder that is a link, with no output command",
         [&](const fs::path& proj, const fs::path& mine, CProject& project) {
             ownFiles(mine, {"blinky.map", "blinky.mem", "blinky.lk", "blinky.cdb"});
             fs::create_directory_symlink(mine, proj / "outdir");
             project.settings.outputCommand = "";
             project.settings.outputFile = "./outdir/blinky.hex";
         },
         0, nullptr, {"blinky.hex"}, ""},
        // The system takes the ".." from where the link leads: the user's folder above it.
        {"a .. after a folder that is a link, with no output command",
         [&](const fs::path& proj, const fs::path& mine, CProject& project) {
             ownFiles(mine, {"blinky.map", "blinky.mem", "blinky.lk", "blinky.cdb", "blinky.omf"});
             fs::create_directories(mine / "sub");
             fs::create_directory_symlink(mine / "sub", proj / "linkdir");
             project.settings.outputCommand = "";
             project.settings.outputFile = "./linkdir/../blinky.hex";
         },
         0, nullptr, {"blinky.hex"}, ""},
        {"a .. after a folder that is a link, to a file of another kind",
         [&](const fs::path& proj, const fs::path& mine, CProject& project) {
             ownFiles(mine, {"blinky.hex"});
             fs::create_directories(mine / "sub");
             fs::create_directory_symlink(mine / "sub", proj / "linkdir");
             project.settings.outputFile = "./linkdir/../blinky.hex";
         },
         kBuildOutputError,
         [](const fs::path&, const fs::path& mine) {
             return "The output file '" + (fs::canonical(mine) / "blinky.hex").string() + "' is not an Intel HEX file";
         },
         {}, ""},
        // An object that is a link leading out is no place for it: it goes where the objects of
        // outside sources go, and its side files with it.
        {"an object that is a link",
         [&](const fs::path& proj, const fs::path& mine, CProject&) {
             ownFiles(mine, {"blinky.rel"});
             fs::create_symlink(mine / "blinky.rel", proj / "blinky.rel");
         },
         0, nullptr, {}, "outside-objects/0up/blinky.rel"},
    };
    // Each file a tool of the kit writes beside an object or the link's output, standing in
    // the project as a link to a file of the user's own (or to none yet, which writing it
    // would make): the compiler's, the assembler's, the linker's.
    struct SideFile {
        const char* name;
        const char* madeBy; // the source, or "" for the link
        bool userHasIt;
    };
    const SideFile sideFiles[] = {
        {"blinky.asm", "blinky.c", true}, {"blinky.lst", "blinky.c", true}, {"blinky.sym", "blinky.c", true},
        {"blinky.adb", "blinky.c", true}, {"blinky.rst", "blinky.c", true}, {"led.lst", "led.asm", true},
        {"led.sym", "led.asm", true},     {"led.rst", "led.asm", true},     {"blinky.map", "", true},
        {"blinky.mem", "", true},         {"blinky.lk", "", true},          {"blinky.cdb", "", true},
        {"blinky.omf", "", true},         {"blinky.tmp", "", true},         {"blinky.ihx", "", true},
        {"blinky.lst", "blinky.c", false},
    };
    for (const SideFile& side : sideFiles) {
        const std::string target = side.userHasIt ? side.name : std::string("none-") + side.name;
        cases.push_back(
            {std::string(side.name) + " is a link out of the project" + (side.userHasIt ? "" : " to no file yet"),
             [=](const fs::path& proj, const fs::path& mine, CProject&) {
                 if (side.userHasIt)
                     testsupport::writeFile((mine / target).string(), "my own " + target + "\n");
                 fs::create_symlink(mine / target, proj / side.name);
             },
             kBuildNameNotItsOwn,
             [=](const fs::path& proj, const fs::path& mine) {
                 const std::string maker = *side.madeBy ? "Building '" + (proj / side.madeBy).string() + "'"
                                                        : std::string("Linking the project");
                 return maker + " would write '" + (proj / side.name).string() +
                        "', which a link leads out of the project (to '" + (fs::canonical(mine) / target).string() +
                        "'); the build does not write there. Nothing was built.";
             },
             {}, ""});
    }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = dir.path() / std::to_string(n++), proj = root / "proj", mine = root / "mine";
        testsupport::copyKitExample("blinky", proj);
        fs::create_directories(mine);
        host.project = std::make_unique<CProject>();
        ASSERT_EQ(host.project->Open((proj / "blinky.prj").string()), 0);
        c.setUp(proj, mine, *host.project);
        host.messages.clear();
        host.pane.clear();
        const auto mineBefore = folderContents(mine), projectBefore = folderContents(proj);

        std::string downloadFile;
        EXPECT_EQ(engine.BuildAll(downloadFile), c.result) << host.paneText();
        auto mineAfter = folderContents(mine);
        for (const std::string& program : c.gained) {
            EXPECT_EQ(mineAfter[program].rfind(":", 0), 0u) << program;
            mineAfter.erase(program);
        }
        EXPECT_EQ(mineAfter, mineBefore);
        if (!c.refusalStart) {
            EXPECT_TRUE(host.messages.empty()) << ::testing::PrintToString(host.messages);
        } else {
            // Every case runs, whatever the one before it did.
            EXPECT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(host.messages);
            if (!host.messages.empty())
                EXPECT_EQ(host.messages[0].rfind(c.refusalStart(proj, mine), 0), 0u) << host.messages[0];
            EXPECT_EQ(folderContents(proj), projectBefore) << "refused before any tool ran";
        }
        if (!c.object.empty()) {
            EXPECT_TRUE(fs::is_regular_file(proj / c.object)) << c.object;
        }
    }
}

// A name a step writes that is a link is judged by where it leads, as the system follows it:
// onto a source, the project file, a header or a name no step writes (a file there or none
// yet) it is refused, naming both; onto another product it is the build's own file, and a
// folder that is a link changes no name's place.
TEST(BuildFileChecksTest, NoNameIsWrittenThroughALinkOntoAFileTheBuildDoesNotMake)
{
    testsupport::TempDir dir;
    const std::string p = dir.str();
    for (const char* own : {"blinky.c", "delay.h", "blinky.prj", "real/m.rel"})
        dir.write(own, std::string("own ") + own + "\n");
    fs::create_directory_symlink("real", dir.path() / "alias");
    fs::create_symlink("blinky.c", dir.path() / "to-source.map");
    fs::create_symlink("./blinky.mem", dir.path() / "to-product.map");
    fs::create_symlink("not-yet.txt", dir.path() / "to-nothing.map");
    fs::create_symlink("hop", dir.path() / "chain.map");
    fs::create_symlink("real/../delay.h", dir.path() / "hop");
    fs::create_symlink(p + "/blinky.prj", dir.path() / "blinky.rel");
    auto refusal = [&dir](const std::string& maker, const std::string& path, const std::string& leadsTo) {
        return maker + " would write '" + path + "', which is a link to '" + (fs::canonical(dir.path()) / leadsTo).string() +
               "', a file this build does not make; the build does not write through it. Nothing was built.";
    };
    const std::string link = "Linking the project", compile = "Building '" + p + "/blinky.c'";
    struct Case {
        const char* name;
        std::vector<BuildProduct> products;
        std::string message;
    } cases[] = {
        {"no links", {{p + "/blinky.lst", p + "/blinky.c"}, {p + "/blinky.mem", ""}}, ""},
        {"a link to another product", {{p + "/to-product.map", ""}, {p + "/blinky.mem", ""}}, ""},
        {"a folder that is a link", {{p + "/alias/m.rel", p + "/real/m.c"}, {p + "/real/m.lst", p + "/real/m.c"}}, ""},
        {"a link to a source", {{p + "/blinky.mem", ""}, {p + "/to-source.map", ""}},
         refusal(link, p + "/to-source.map", "blinky.c")},
        {"an object that is a link to the project file", {{p + "/blinky.rel", p + "/blinky.c"}},
         refusal(compile, p + "/blinky.rel", "blinky.prj")},
        {"links after links, to a header", {{p + "/chain.map", ""}}, refusal(link, p + "/chain.map", "delay.h")},
        {"a link to a name that no step writes", {{p + "/to-nothing.map", ""}},
         refusal(link, p + "/to-nothing.map", "not-yet.txt")},
        {"a link to a product of another build", {{p + "/to-product.map", ""}},
         refusal(link, p + "/to-product.map", "blinky.mem")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProductWrittenThroughLink(c.products), c.message) << c.name;
}

// A name a step writes whose file has other names (a hard link) is refused unless every one
// of them is a name a step writes: the message names the step, the name and another name of
// the file in its folder, or says how many it has elsewhere. A symbolic link at a name is
// judged by where it leads, elsewhere.
TEST(BuildFileChecksTest, NoNameIsWrittenWhoseFileHasANameTheBuildDoesNotWrite)
{
    testsupport::TempDir dir;
    const std::string p = dir.str(), real = fs::canonical(dir.path()).string();
    for (const char* own : {"blinky.c", "delay.h", "blinky.prj", "lib/victim.hex", "one.rel", "two.map"})
        dir.write(own, std::string("own ") + own + "\n");
    fs::create_hard_link(dir.path() / "blinky.c", dir.path() / "blinky.rel");
    fs::create_hard_link(dir.path() / "delay.h", dir.path() / "blinky.lst");
    fs::create_hard_link(dir.path() / "delay.h", dir.path() / "z-copy.h");
    fs::create_hard_link(dir.path() / "lib/victim.hex", dir.path() / "blinky.hex");
    fs::create_hard_link(dir.path() / "blinky.prj", dir.path() / "blinky.tmp");
    fs::create_hard_link(dir.path() / "one.rel", dir.path() / "one.lst");
    fs::create_hard_link(dir.path() / "two.map", dir.path() / "two.mem");
    fs::create_symlink("blinky.rel", dir.path() / "to-object.sym");
    auto refusal = [](const std::string& maker, const std::string& path, const std::string& names) {
        return maker + " would write '" + path + "', whose file has " + names +
               "; a tool would write into that file, and the build does not write into a file that has other names. "
               "Nothing was built.";
    };
    const std::string compile = "Building '" + p + "/blinky.c'";
    struct Case {
        const char* name;
        std::vector<BuildProduct> products;
        std::string message;
    } cases[] = {
        {"one name each, or none yet", {{p + "/one.sym", p + "/one.c"}, {p + "/none.rel", p + "/none.c"}}, ""},
        {"names that are all products", {{p + "/one.rel", p + "/one.c"}, {p + "/one.lst", p + "/one.c"},
                                         {p + "/two.map", ""}, {p + "/two.mem", ""}}, ""},
        {"a symbolic link at the name", {{p + "/to-object.sym", p + "/blinky.c"}}, ""},
        {"an object that is another name of its source", {{p + "/blinky.rel", p + "/blinky.c"}},
         refusal(compile, p + "/blinky.rel", "another name, '" + real + "/blinky.c'")},
        {"a listing that has two other names", {{p + "/blinky.lst", p + "/blinky.c"}},
         refusal(compile, p + "/blinky.lst", "2 other names, among them '" + real + "/delay.h'")},
        {"the temporary file that is another name of the project file", {{p + "/blinky.tmp", ""}},
         refusal("Linking the project", p + "/blinky.tmp", "another name, '" + real + "/blinky.prj'")},
        {"the program that has another name in another folder", {{p + "/blinky.hex", "", true}},
         refusal("Generating the output file", p + "/blinky.hex", "another name outside its folder")},
        {"another name that no step writes", {{p + "/one.rel", p + "/one.c"}, {p + "/two.map", ""}},
         refusal("Building '" + p + "/one.c'", p + "/one.rel", "another name, '" + real + "/one.lst'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProductWithAnotherName(c.products), c.message) << c.name;
}

TEST(BuildFileChecksTest, AToolWritesOnlyWhereARegularFileOrNothingStands)
{
    testsupport::TempDir dir;
    const std::string p = dir.str();
    ASSERT_EQ(::mkfifo(dir.file("pipe.sym").c_str(), 0600), 0);
    fs::create_symlink(dir.file("pipe.sym"), dir.path() / "to-pipe.lst");
    fs::create_directory(dir.path() / "folder.map");
    // A socket stands in the file system while its descriptor is open.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("socket.cdb");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    auto refusal = [](const std::string& maker, const std::string& path, const char* kind) {
        return maker + " would write '" + path + "', which is " + kind +
               ", not a regular file; the build writes only regular files. Nothing was built.";
    };
    struct Case {
        const char* name;
        std::vector<BuildProduct> products;
        std::string message;
    } cases[] = {
        {"absent, a regular file, a folder (the tool's own error)",
         {{p + "/gone.rel", p + "/gone.c"}, {dir.write("old.rel", "old"), p + "/old.c"}, {p + "/folder.map", ""}}, ""},
        {"a FIFO", {{p + "/gone.rel", p + "/a.c"}, {p + "/pipe.sym", p + "/a.c"}},
         refusal("Building '" + p + "/a.c'", p + "/pipe.sym", "a named pipe (FIFO)")},
        {"a link to a FIFO", {{p + "/to-pipe.lst", p + "/a.c"}},
         refusal("Building '" + p + "/a.c'", p + "/to-pipe.lst", "a named pipe (FIFO)")},
        {"a socket", {{socketPath, ""}}, refusal("Linking the project", socketPath, "a socket")},
        {"a device", {{"/dev/null", ""}}, refusal("Linking the project", "/dev/null", "a character device")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProductThatIsNoFile(c.products), c.message) << c.name;
    ::close(listener);
}

namespace {

// A project that a user starts from one of the kit's new-project templates (kit/bin/templates):
// made with the toolkit's record of the kit's machine hive, the template its one source.
struct KitTemplate {
    const char* name;
    const char* toolkit;
    const char* templateFile;
    const char* source;
    const char* object;
    // Every name the template's tools open for writing in the project, as a traced build of
    // it shows them, ending with the program file.
    std::vector<std::string> written;
    // The names they write and then rename onto another (SDCC's linker its Intel HEX image).
    std::vector<std::string> renamed;
};

const KitTemplate kKitTemplates[] = {
    {"SDCC C", "SDCC 8051", "SDCC 8051/main.c", "main.c", "main.rel",
     {"main.rel", "main.asm", "main.lst", "main.sym", "main.adb", "main.rst", "tpl.lk", "tpl.cdb", "tpl.map",
      "tpl.mem", "tpl.omf", "tpl.tmp", "tpl.hex"},
     {"tpl.ihx"}},
    {"SDCC assembler", "SDCC 8051", "SDCC 8051/main.asm", "main.asm", "main.rel",
     {"main.rel", "main.lst", "main.sym", "main.rst", "tpl.lk", "tpl.cdb", "tpl.map", "tpl.mem", "tpl.omf", "tpl.tmp",
      "tpl.hex"},
     {"tpl.ihx"}},
    {"ARM C", "GNUARM Cortex-M", "GNUARM Cortex-M.c", "main.c", "main.o", {"main.o", "tpl.tmp", "tpl.hex"}, {}},
};

class KitTemplateBuildTest : public BuildEngineTest {
protected:
    KitTemplateBuildTest()
    {
        hives.useKitMachineHive();
        platform::reloadRegistry();
        toolkits.Load();
    }
    ~KitTemplateBuildTest() override { platform::reloadRegistry(); }

    // The template's project in a folder of its own, opened as the build's project.
    void makeProject(const KitTemplate& kit, const fs::path& folder)
    {
        fs::create_directories(folder);
        host.project = std::make_unique<CProject>();
        ASSERT_EQ(host.project->CreateNew("Generic", "8051", "", "tpl", folder.string(), kit.toolkit, &toolkits), 0);
        const fs::path source = folder / kit.source;
        fs::copy_file(testsupport::sourceDir() / "kit/bin/templates" / kit.templateFile, source);
        ASSERT_EQ(host.project->AddSource(source.string(), true), 0);
        host.messages.clear();
        host.pane.clear();
    }

    testsupport::ScopedHives hives;
    COptions toolkits;
};

} // namespace

// Each template builds with its real toolkit, and what its tools leave in the project is
// what they were seen to write: the list the next test judges is the whole list.
TEST_F(KitTemplateBuildTest, EachTemplateBuildsAndLeavesTheNamesItsToolsWrite)
{
    for (const KitTemplate& kit : kKitTemplates) {
        SCOPED_TRACE(kit.name);
        const fs::path proj = dir.path() / testsupport::testName(kit.name);
        makeProject(kit, proj);
        std::string downloadFile;
        ASSERT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
        std::set<std::string> left;
        for (const fs::directory_entry& e : fs::directory_iterator(proj))
            left.insert(e.path().filename().string());
        std::set<std::string> expected(kit.written.begin(), kit.written.end());
        expected.insert({"tpl.prj", kit.source});
        EXPECT_EQ(left, expected);
        EXPECT_EQ(testsupport::readFile((proj / "tpl.hex").string()).rfind(":", 0), 0u);
    }
}

// Every name a template's tools write or rename onto, the program's too, standing in the
// project as a link to a file of the user's own outside it, as a link to one of the project's
// own files (its source, its project file, a header beside them), as another name of one of
// those files (a hard link), or as a FIFO: the build stops before any tool runs, names the
// step that writes the name, the name, and where the link leads or the file's other name (or
// that it is a FIFO), and every file keeps its bytes. A tool that opened the FIFO would wait
// for ever: the test would then end by its time limit. An object that is a link out is no
// place for it: the build puts it where the objects of outside sources go, and builds.
TEST_F(KitTemplateBuildTest, NoNameAToolWritesMayBeALinkOutALinkToTheProjectsOwnFilesOrAFifo)
{
    enum class Kind { Link, HardLink, Fifo };
    struct Stand {
        const char* what;
        Kind kind;
        const char* linkTo; // "victim" for the user's file outside, else a file of the project; none for the FIFO
    };
    int n = 0;
    for (const KitTemplate& kit : kKitTemplates) {
        std::vector<std::string> names = kit.written;
        names.insert(names.end(), kit.renamed.begin(), kit.renamed.end());
        const Stand stands[] = {{"a link out", Kind::Link, "victim"},
                                {"a FIFO", Kind::Fifo, nullptr},
                                {"a link to the source", Kind::Link, kit.source},
                                {"a link to the project file", Kind::Link, "tpl.prj"},
                                {"a link to a header", Kind::Link, "board.h"},
                                {"another name of a file of the user's outside", Kind::HardLink, "victim"},
                                {"another name of the source", Kind::HardLink, kit.source},
                                {"another name of the project file", Kind::HardLink, "tpl.prj"},
                                {"another name of a header", Kind::HardLink, "board.h"}};
        for (const std::string& name : names) {
            for (const Stand& stand : stands) {
                SCOPED_TRACE(std::string(kit.name) + ": " + name + " is " + stand.what);
                const fs::path root = dir.path() / std::to_string(n++), proj = root / "proj", mine = root / "mine";
                makeProject(kit, proj);
                testsupport::writeFile((proj / "board.h").string(), "#define LED_PIN 0\n");
                fs::create_directories(mine);
                testsupport::writeFile((mine / "victim.hex").string(), "my own victim\n");
                const bool fifo = stand.kind == Kind::Fifo, out = !fifo && std::string(stand.linkTo) == "victim";
                const fs::path target = fifo ? fs::path() : out ? mine / "victim.hex" : proj / stand.linkTo;
                if (fifo)
                    ASSERT_EQ(::mkfifo((proj / name).c_str(), 0600), 0);
                else if (stand.kind == Kind::HardLink)
                    fs::create_hard_link(target, proj / name);
                else
                    fs::create_symlink(target, proj / name);
                const auto mineBefore = folderContents(mine), projectBefore = folderContents(proj);

                std::string downloadFile;
                if (out && stand.kind == Kind::Link && name == kit.object) {
                    EXPECT_EQ(engine.BuildAll(downloadFile), 0) << host.paneText();
                    EXPECT_EQ(folderContents(mine), mineBefore);
                    EXPECT_TRUE(fs::is_regular_file(proj / kOutsideObjectsFolder / "0up" / name));
                    continue;
                }
                const bool programFifo = fifo && name == "tpl.hex";
                EXPECT_EQ(engine.BuildAll(downloadFile), programFifo ? kBuildOutputError : kBuildNameNotItsOwn);
                // Every case runs, whatever the one before it did.
                EXPECT_EQ(host.messages.size(), 1u) << ::testing::PrintToString(host.messages);
                const std::string message = host.messages.empty() ? std::string() : host.messages[0];
                // The step that writes the name: the compile its object and side files, the
                // output step the program, the link the rest.
                const std::string step = name == "tpl.hex"                ? std::string("Generating the output file")
                                         : name.rfind("tpl.", 0) == 0 ? std::string("Linking the project")
                                                                      : "Building '" + (proj / kit.source).string() + "'";
                if (!programFifo) {
                    EXPECT_EQ(message.rfind(step + " would write '" + (proj / name).string() + "'", 0), 0u) << message;
                }
                EXPECT_NE(message.find("'" + (proj / name).string() + "'"), std::string::npos) << message;
                if (fifo)
                    EXPECT_NE(message.find("is a named pipe (FIFO)"), std::string::npos) << message;
                else if (stand.kind == Kind::HardLink && out)
                    EXPECT_NE(message.find("whose file has another name outside its folder;"), std::string::npos) << message;
                else if (stand.kind == Kind::HardLink)
                    EXPECT_NE(message.find("whose file has another name, '" + fs::canonical(target).string() + "';"),
                              std::string::npos)
                        << message;
                else
                    EXPECT_NE(message.find("'" + fs::canonical(target).string() + "'"), std::string::npos) << message;
                EXPECT_EQ(folderContents(mine), mineBefore);
                EXPECT_EQ(folderContents(proj), projectBefore) << "refused before any tool ran";
                if (stand.kind == Kind::HardLink)
                    EXPECT_EQ(fs::hard_link_count(proj / name), 2u);
                else
                    EXPECT_TRUE(fifo ? fs::is_fifo(proj / name) : fs::is_symlink(proj / name));
            }
        }
    }
}

} // namespace
