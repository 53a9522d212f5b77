// The batch build of the command line end to end: the application started with
// "<project>.prj /cmd=BUILD /out=<report>" on the kit's machine hive builds the example
// project with the real SDCC toolkit and appends its report; the error cases and their exact
// texts; the exit status a script sees.
#include "ide/build/BatchReport.h"
#include "ide/shell/app/CIdeApp.h"
#include "platform/MessageBoxAnswerer.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/KitHivesTest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ide;

namespace fs = std::filesystem;

namespace {

size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++n;
    return n;
}

class BatchBuildTest : public KitHivesTest {
protected:
    BatchBuildTest()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        project = dir.file("blinky/blinky.prj");
        report = dir.file("report.txt");
    }

    // Starts and ends the application as the program does; the exit status.
    int run(const std::vector<std::string>& arguments)
    {
        CIdeApp app((testsupport::binaryDir() / "bin").string());
        EXPECT_FALSE(app.InitInstance(arguments));
        int status = app.ExitInstance();
        fs::current_path(startFolder);
        return status;
    }

    std::string project;
    std::string report;
    platform::MessageBoxAnswerer boxes;
};

TEST_F(BatchBuildTest, ExampleBuildsAndEveryRunAppendsAReport)
{
    ASSERT_EQ(run({project, "/cmd=BUILD", "/out=" + report}), 0);
    std::string text = testsupport::readFile(report);
    EXPECT_EQ(text.rfind("Project path: " + project + "\nBuilding All: OK\n"
                         "=====================  Build Tab  =====================\n", 0), 0u)
        << text;
    EXPECT_TRUE(text.ends_with(std::string(55, '=') + "\n\n\n")) << text;
    EXPECT_NE(text.find("Generating 'blinky.hex'...\n\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path() / "blinky/blinky.hex"));
    EXPECT_TRUE(boxes.texts().empty());

    ASSERT_EQ(run({project, "/cmd=build", "/out=" + report}), 0);
    text = testsupport::readFile(report);
    EXPECT_EQ(countOf(text, "Project path: "), 2u);
    EXPECT_EQ(countOf(text, "Building All: OK\n"), 2u);
}

TEST_F(BatchBuildTest, SyntaxErrorFailsWithTheCompilersMessage)
{
    // a folder with a blank, named by an absolute path
    fs::rename(dir.path() / "blinky", dir.path() / "my blinky");
    std::string broken = dir.file("my blinky/blinky.prj");
    testsupport::writeFile(dir.file("my blinky/delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
    EXPECT_EQ(run({broken, "/cmd=BUILD", "/out=" + report}), 1);
    std::string text = testsupport::readFile(report);
    EXPECT_EQ(text.rfind("Project path: " + broken + "\n>>>    Error building project.\n", 0), 0u) << text;
    EXPECT_NE(text.find("\ndelay.c:4: syntax error: token -> '}' ; column 1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nCompiler/Assembler error.\n" + std::string(55, '=') + "\n\n\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(dir.path() / "my blinky/blinky.rel"));
    EXPECT_TRUE(fs::exists(dir.path() / "my blinky/led.rel"));
    EXPECT_FALSE(fs::exists(dir.path() / "my blinky/blinky.hex"));
}

TEST_F(BatchBuildTest, ErrorCasesAppendAnErrorBlock)
{
    const std::string rule(55, '=');
    struct Case {
        std::vector<std::string> arguments;
        std::string errorText;
    } cases[] = {
        {{project, "/cmd=MAKE", "/out=" + report},
         "Unrecognized command: MAKE\nCommand Line: " + project + " /cmd=MAKE /out=" + report + "\n"},
        {{dir.file("x.txt"), "/cmd=BUILD", "/out=" + report},
         "Wrong file extension for project's file.\nPath: " + dir.file("x.txt") + "\n"},
        {{dir.file("gone.prj"), "/cmd=BUILD", "/out=" + report},
         "Project doesn't exist.\nPath: " + dir.file("gone.prj") + "\n"},
    };
    for (const Case& c : cases) {
        fs::remove(report);
        EXPECT_EQ(run(c.arguments), 1) << c.errorText;
        EXPECT_EQ(testsupport::readFile(report), rule + "\n" + c.errorText + rule + "\n\n");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "blinky/blinky.rel"));
}

TEST_F(BatchBuildTest, ProjectThatCannotBeOpenedIsShownAndReported)
{
    std::string bad = dir.write("bad.prj", "not a project file\r\n");
    EXPECT_EQ(run({bad, "/cmd=BUILD", "/out=" + report}), 1);
    std::vector<std::string> texts = boxes.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Error opening the project.");
    std::string rule(55, '=');
    EXPECT_EQ(testsupport::readFile(report), rule + "\nError opening the project.\nPath: " + bad + "\n" + rule + "\n\n");
}

// A report path that cannot be opened for writing at once, or that takes no report (a folder;
// a named pipe no one reads would hold the program for ever), ends the program before
// anything is built.
TEST_F(BatchBuildTest, ReportFileThatCannotBeOpenedEndsTheProgram)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directories(dir.path() / "folder");
    const std::string refused = "The file could not be accessed. It is ";
    const struct {
        std::string path, description;
    } cases[] = {
        {dir.file("no such folder/report.txt"), "All or part of the path is invalid."},
        {dir.file("pipe"), refused + "a named pipe (FIFO) that no program reads."},
        {dir.file("folder"), refused + "a folder."},
    };
    for (const auto& c : cases) {
        platform::MessageBoxAnswerer caseBoxes;
        EXPECT_EQ(run({project, "/cmd=BUILD", "/out=" + c.path}), 1) << c.path;
        EXPECT_EQ(caseBoxes.texts(), std::vector<std::string>{"Can't open file for output: " + c.path +
                                                          "\nError Description: " + c.description +
                                                          "\n\nProgram will be terminate."});
        EXPECT_FALSE(fs::exists(dir.path() / "blinky/blinky.rel")) << c.path;
    }
}

// Whatever opens for writing at once takes the report, as a script that pipes it on or throws
// it away expects: /dev/null, a named pipe with a reader, an unnamed pipe through /dev/fd.
TEST_F(BatchBuildTest, ReportGoesToAnythingThatTakesIt)
{
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // The report's path, and the ends of a pipe the test holds (-1 for none): the reader, which
    // never waits, and a writing end that the path names.
    struct Target {
        std::string path;
        int reader = -1, writer = -1;
    };
    struct Case {
        const char* name;
        std::function<Target()> open;
    };
    const Case cases[] = {
        {"/dev/null", [] { return Target{"/dev/null"}; }},
        {"a named pipe with a reader",
         [&] { return Target{dir.file("pipe"), ::open(dir.file("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)}; }},
        {"an unnamed pipe",
         [] {
             int ends[2] = {-1, -1};
             if (::pipe2(ends, O_CLOEXEC) != 0 || ::fcntl(ends[0], F_SETFL, O_NONBLOCK) != 0)
                 return Target{};
             return Target{"/dev/fd/" + std::to_string(ends[1]), ends[0], ends[1]};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path() / "blinky");
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        platform::MessageBoxAnswerer caseBoxes;
        const Target target = c.open();
        ASSERT_FALSE(target.path.empty());
        EXPECT_EQ(run({project, "/cmd=BUILD", "/out=" + target.path}), 0);
        EXPECT_TRUE(caseBoxes.texts().empty()) << ::testing::PrintToString(caseBoxes.texts());
        EXPECT_TRUE(fs::exists(dir.path() / "blinky/blinky.hex"));
        if (target.reader >= 0) {
            // The report is far smaller than a pipe holds, so it is all there.
            std::string text(1 << 16, '\0');
            const ssize_t n = ::read(target.reader, text.data(), text.size());
            text.resize(n > 0 ? static_cast<size_t>(n) : 0);
            EXPECT_EQ(text.rfind("Project path: " + project + "\nBuilding All: OK\n", 0), 0u) << text;
        }
        for (int end : {target.reader, target.writer})
            if (end >= 0)
                ::close(end);
    }
}

TEST_F(BatchBuildTest, ToolkitFolderThatIsGoneFailsTheBuild)
{
    std::string text = testsupport::readFile(project);
    size_t at = text.find("TOOLKIT DIR=/usr/bin");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "TOOLKIT DIR=" + dir.file("gone"));
    testsupport::writeFile(project, text);
    EXPECT_EQ(run({project, "/cmd=BUILD", "/out=" + report}), 1);
    std::string log = testsupport::readFile(report);
    EXPECT_NE(log.find(">>>    Error building project.\n"), std::string::npos);
    EXPECT_NE(log.find("=====\nThe Toolkit Directory '" + dir.file("gone") + "' is not valid.\n=====") , std::string::npos)
        << log;
}

TEST_F(BatchBuildTest, BuildingNotEnabledIsASuccess)
{
    std::string text = testsupport::readFile(project);
    size_t at = text.find("BUILD ENABLED=YES");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 17, "BUILD ENABLED=NO");
    testsupport::writeFile(project, text);
    EXPECT_EQ(run({project, "/cmd=BUILD", "/out=" + report}), 0);
    EXPECT_NE(testsupport::readFile(report).find("Building All: OK\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "blinky/blinky.rel"));
}

TEST_F(BatchBuildTest, ProjectOfTheArmToolkitTakesItsCommandsFromTheKitsRecord)
{
    fs::create_directories(dir.path() / "arm");
    testsupport::writeFile(dir.file("arm/main.c"), "int twice(int);\nint main(void) { volatile int x = twice(3); for (;;) { x++; } }\n");
    testsupport::writeFile(dir.file("arm/twice.s"), "\t.syntax unified\n\t.thumb\n\t.global twice\n"
                                                    "\t.thumb_func\ntwice:\n\tlsls r0, r0, #1\n\tbx lr\n");
    std::string arm = dir.write("arm/arm.prj", "# Quelmar Electronics Project File - DO NOT EDIT\r\nVERSION=1.04\r\n"
                                               "TOOLKIT NAME=GNUARM Cortex-M\r\nBUILD ENABLED=YES\r\n"
                                               "SOURCE=./main.c\r\nSOURCE=./twice.s");
    EXPECT_EQ(run({arm, "/cmd=BUILD", "/out=" + report}), 0) << testsupport::readFile(report);
    EXPECT_EQ(testsupport::readFile(dir.file("arm/arm.hex")).rfind(":", 0), 0u);
    EXPECT_TRUE(fs::exists(dir.path() / "arm/twice.o"));
}

TEST(BatchReportTest, FileExceptionTexts)
{
    EXPECT_EQ(GetFileExceptionText(1), "An unspecified error occurred.");
    EXPECT_EQ(GetFileExceptionText(5), "The file could not be accessed.");
    EXPECT_EQ(GetFileExceptionText(13), "The disk is full.");
    EXPECT_EQ(GetFileExceptionText(14), "The end of file was reached.");
    EXPECT_EQ(GetFileExceptionText(0), "No any errors.");
    EXPECT_EQ(GetFileExceptionText(15), "No any errors.");
    EXPECT_EQ(FileExceptionCauseFromErrno(EACCES), 5);
    EXPECT_EQ(FileExceptionCauseFromErrno(ENOSPC), 13);
    EXPECT_EQ(FileExceptionCauseFromErrno(ENOENT), 3);
}

TEST(BatchReportTest, ReportFileIsAppendedNeverTruncated)
{
    testsupport::TempDir dir;
    std::string path = dir.write("r.txt", "earlier\n");
    {
        CReportFile file;
        ASSERT_EQ(file.Open(path), 0);
        EXPECT_TRUE(file.Append("later\n"));
    }
    EXPECT_EQ(testsupport::readFile(path), "earlier\nlater\n");
    // A link to the report is followed, as a script that keeps its logs elsewhere expects.
    fs::create_symlink(path, dir.file("link.txt"));
    {
        CReportFile file;
        ASSERT_EQ(file.Open(dir.file("link.txt")), 0);
        EXPECT_TRUE(file.Append("through the link\n"));
    }
    EXPECT_EQ(testsupport::readFile(path), "earlier\nlater\nthrough the link\n");
    fs::permissions(path, fs::perms::owner_read);
    CReportFile readOnly;
    if (geteuid() != 0)
        EXPECT_EQ(readOnly.Open(path), 5);
}

TEST(BatchReportTest, AReportThatTakesNoTextSaysWhy)
{
    // A report file that cannot grow: the process may write no file beyond a few bytes (the
    // signal that limit raises ignored, as a write that fails is what is tested).
    testsupport::TempDir dir;
    const std::string path = dir.write("r.txt", "");
    rlimit normal {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    rlimit small = normal;
    small.rlim_cur = 8;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    CReportFile full;
    const int opened = full.Open(path);
    const bool appended = full.Append("Project path: x.prj\n");
    ::setrlimit(RLIMIT_FSIZE, &normal);
    std::signal(SIGXFSZ, previous);
    ASSERT_EQ(opened, 0);
    EXPECT_FALSE(appended);
    EXPECT_EQ(full.WriteError(), 1);
    EXPECT_EQ(FormatReportWriteError(path, full.WriteError()),
              "Can't write to file for output: " + path + "\nError Description: An unspecified error occurred.\n");
    EXPECT_EQ(FormatReportWriteError(path, 13),
              "Can't write to file for output: " + path + "\nError Description: The disk is full.\n");
    EXPECT_TRUE(full.Append("")) << "nothing to write is no failure";

    // Standard output stays open for the rest of the program after the report is done.
    {
        CReportFile out;
        out.UseStandardOutput();
        EXPECT_TRUE(out.IsOpen());
    }
    EXPECT_NE(::fcntl(STDOUT_FILENO, F_GETFD), -1);
}

TEST(BatchReportTest, BuildPaneLinesBecomeTheReportsBuildTab)
{
    CBuildPaneLog pane;
    pane.AddText("Compiling x.c...\n", false);
    pane.AddText("x.c:3: error 1: bad\nx.c:4: error 2: worse", true);
    pane.AddText("", false);
    pane.AddText("Compiler/Assembler error.", false);
    EXPECT_EQ(pane.Log().Text(), "Compiling x.c...\nx.c:3: error 1: bad\nx.c:4: error 2: worse\nCompiler/Assembler error.\n");
}

} // namespace
