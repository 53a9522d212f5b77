// The batch build as a script runs it: the real `ide` program started with "/cmd=BUILD" in an
// environment that asks for the X display (QT_QPA_PLATFORM=xcb) but has none and no
// XDG_RUNTIME_DIR (and, where a case says so, with SIGCHLD ignored by its starter). Whatever happens, the program prints its texts and ends with its own
// status, never with a signal, and a clean run says nothing but the report's words.
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = 0; // the exit status, or -signal
    std::string out, err;
};

struct ProgramCase {
    const char* name;
    // Makes the project (in the example's folder) and gives the arguments after the program.
    std::function<std::vector<std::string>(const testsupport::TempDir&, const std::string& project)> arguments;
    int status;
    std::vector<std::string> inOut, inErr; // texts that must stand in each stream
    bool errEmpty = false;
    // The size no file may grow beyond while the program runs; 0 for no limit.
    rlim_t fileSizeLimit = 0;
    // Standard output is a pipe that the test reads, as in "ide ... | cat", not a file.
    bool outToPipe = false;
    // What must hold of the files afterwards, if anything.
    std::function<void(const testsupport::TempDir&)> check;
    // The program is started with SIGCHLD ignored, as a starter can leave it.
    bool childExitsIgnored = false;
};

class BatchProgramTest : public ::testing::TestWithParam<ProgramCase> {
protected:
    BatchProgramTest()
    {
        hives.useKitMachineHive();
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        project = dir.file("blinky/blinky.prj");
    }

    // Runs build/bin/ide with the arguments; a hang ends by the alarm (as a signal).
    Outcome run(const std::vector<std::string>& arguments, rlim_t fileSizeLimit, bool outToPipe,
                bool childExitsIgnored) const
    {
        const std::string program = (testsupport::binaryDir() / "bin/ide").string();
        auto dropped = [](const std::string& entry) {
            for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
                if (entry.rfind(name, 0) == 0)
                    return true;
            return false;
        };
        std::vector<std::string> env{"QT_QPA_PLATFORM=xcb"};
        for (char** e = environ; *e; ++e)
            if (!dropped(*e))
                env.emplace_back(*e);
        const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
        int pipeEnds[2] = {-1, -1};
        if (outToPipe && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return Outcome{-1000, "", "no pipe"};
        pid_t pid = fork();
        if (pid == 0) {
            int o = outToPipe ? pipeEnds[1] : ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = ::open("/dev/null", O_RDONLY);
            if (o < 0 || e < 0 || in < 0)
                _exit(120);
            ::dup2(in, 0);
            ::dup2(o, 1);
            ::dup2(e, 2);
            if (fileSizeLimit != 0) {
                // The signal of a write beyond it at the system's default, which ends a
                // program: the program itself must turn it into a failed write.
                ::signal(SIGXFSZ, SIG_DFL);
                const rlimit limit{fileSizeLimit, fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (childExitsIgnored)
                ::signal(SIGCHLD, SIG_IGN); // lasts across exec
            std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
            for (const std::string& a : arguments)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            for (const std::string& v : env)
                envp.push_back(const_cast<char*>(v.c_str()));
            envp.push_back(nullptr);
            ::alarm(240);
            ::execve(program.c_str(), argv.data(), envp.data());
            _exit(121);
        }
        Outcome outcome;
        if (outToPipe) {
            // Read to its end, which comes when the program has ended.
            ::close(pipeEnds[1]);
            char chunk[4096];
            for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) != 0;)
                if (n > 0)
                    outcome.out.append(chunk, static_cast<size_t>(n));
                else if (errno != EINTR)
                    break;
            ::close(pipeEnds[0]);
        }
        outcome.status = testsupport::waitChild(pid);
        if (!outToPipe)
            outcome.out = testsupport::readFile(out);
        outcome.err = testsupport::readFile(err);
        return outcome;
    }

    testsupport::ScopedHives hives;
    testsupport::TempDir dir;
    std::string project;
};

void breakDelay(const testsupport::TempDir& dir)
{
    testsupport::writeFile(dir.file("blinky/delay.c"), "void delay_ms(unsigned int ms)\n{\n    ms--\n}\n");
}

// A project holding one extra source that is no regular file.
std::string withOddSource(const testsupport::TempDir& dir, const std::string& project, const std::string& source)
{
    std::string text = testsupport::readFile(project);
    text.replace(text.find("SOURCE=./led.asm"), 16, "SOURCE=./led.asm\r\nSOURCE=" + source);
    testsupport::writeFile(project, text);
    return project;
}

const std::string kRule(55, '=');
const std::string kVictim = ":00000001FF\n";

// A FIFO where a tool of the example's build writes: the build ends at once and names it.
ProgramCase fifoWhereAToolWrites(const char* caseName, const char* name)
{
    return {caseName,
            [name](const testsupport::TempDir& d, const std::string& p) {
                ::mkfifo(d.file(std::string("blinky/") + name).c_str(), 0600);
                return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("r.txt")};
            },
            1, {}, {std::string("/blinky/") + name + "'", "is a named pipe (FIFO), not a regular file", "Nothing was built."},
            false, 0, false,
            [](const testsupport::TempDir& d) {
                EXPECT_FALSE(fs::exists(d.path() / "blinky/blinky.rel")) << "refused before any tool ran";
            }};
}

// How a name comes to stand for one of the project's own files: a symbolic link or another
// name of the file (a hard link), made before the build or by its pre-build command.
enum class LinkKind { Symbolic, Hard };
enum class LinkMadeBy { Test, PreBuild };

// The example's project file, with its pre-build command the one given.
std::string exampleProjectWithPreBuild(const std::string& command)
{
    std::string text = testsupport::readFile((testsupport::sourceDir() / "kit/examples/blinky/blinky.prj").string());
    const std::string line = "PREBUILD COMMAND=";
    text.insert(text.find(line) + line.size(), command);
    return text;
}

std::string lnCommand(LinkKind kind, const std::string& ownFile, const std::string& name)
{
    return std::string(kind == LinkKind::Symbolic ? "ln -s " : "ln ") + ownFile + " " + name;
}

// A link in the project onto one of its own files, at a name a tool of the example's build
// writes: the build ends before the first compile, names the link and that file, and the
// project holds its own files with their bytes, and the link, and nothing else; the report
// ends with the refusal's own text.
ProgramCase linkOntoAnOwnFile(const char* caseName, const char* name, const char* ownFile,
                              LinkKind kind = LinkKind::Symbolic, LinkMadeBy madeBy = LinkMadeBy::Test)
{
    const std::string command = lnCommand(kind, ownFile, name);
    return {caseName,
            [name, ownFile, kind, madeBy, command](const testsupport::TempDir& d, const std::string& p) {
                if (madeBy == LinkMadeBy::PreBuild)
                    testsupport::writeFile(p, exampleProjectWithPreBuild(command));
                else if (kind == LinkKind::Symbolic)
                    fs::create_symlink(ownFile, d.path() / "blinky" / name);
                else
                    fs::create_hard_link(d.path() / "blinky" / ownFile, d.path() / "blinky" / name);
                return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("r.txt")};
            },
            1, {},
            {"Tessaly: ", std::string("/blinky/") + name +
                              (kind == LinkKind::Symbolic ? "', which is a link to '" : "', whose file has another name, '"),
             std::string("/blinky/") + ownFile + "'",
             kind == LinkKind::Symbolic ? "the build does not write through it. Nothing was built."
                                        : "the build does not write into a file that has other names. Nothing was built."},
            false, 0, false,
            [name, ownFile, kind, madeBy, command](const testsupport::TempDir& d) {
                const fs::path example = testsupport::sourceDir() / "kit/examples/blinky", copy = d.path() / "blinky";
                std::set<std::string> entries;
                for (const fs::directory_entry& e : fs::directory_iterator(copy))
                    entries.insert(e.path().filename().string());
                const std::set<std::string> own = {".gitignore", "blinky.c", "delay.c", "delay.h", "led.asm", "blinky.prj"};
                std::set<std::string> expected = own;
                expected.insert(name);
                EXPECT_EQ(entries, expected) << "refused before the first compile";
                for (const std::string& file : own) {
                    const std::string bytes = madeBy == LinkMadeBy::PreBuild && file == "blinky.prj"
                                                  ? exampleProjectWithPreBuild(command)
                                                  : testsupport::readFile((example / file).string());
                    EXPECT_EQ(testsupport::readFile((copy / file).string()), bytes) << file;
                }
                if (kind == LinkKind::Symbolic)
                    EXPECT_EQ(fs::read_symlink(copy / name), ownFile);
                else
                    EXPECT_EQ(fs::hard_link_count(copy / name), 2u);
                const std::string report = testsupport::readFile(d.file("r.txt"));
                EXPECT_NE(report.find(">>>    Error building project.\n"), std::string::npos) << report;
                EXPECT_NE(report.find("A name the build would write is not a file of its own: nothing was built.\n" + kRule),
                          std::string::npos)
                    << report;
            }};
}

// A report that has grown to the most the program may write into a file.
constexpr rlim_t kReportLimit = 4096;

const ProgramCase kCases[] = {
    {"clean build with a report says nothing",
     [](const testsupport::TempDir& d, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("report.txt")};
     },
     0, {}, {}, true},
    {"clean build without a report prints it",
     [](const testsupport::TempDir&, const std::string& p) { return std::vector<std::string>{p, "/cmd=BUILD"}; }, 0,
     {"Building All: OK\n=====================  Build Tab  =====================\n", "Generating 'blinky.hex'...\n"},
     {}, true},
    {"failing build without a report prints it",
     [](const testsupport::TempDir& d, const std::string& p) {
         breakDelay(d);
         return std::vector<std::string>{p, "/cmd=BUILD"};
     },
     1, {">>>    Error building project.\n", "delay.c:4: syntax error: token -> '}' ; column 1\n",
         "Compiler/Assembler error.\n" + kRule + "\n\n\n"},
     {}},
    {"clean build started with child exits ignored sees its tools' codes",
     [](const testsupport::TempDir& d, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("report.txt")};
     },
     0, {}, {}, true, 0, false,
     [](const testsupport::TempDir& d) {
         EXPECT_NE(testsupport::readFile(d.file("report.txt")).find("Building All: OK\n"), std::string::npos);
         EXPECT_TRUE(fs::exists(d.path() / "blinky/blinky.hex"));
     },
     true},
    {"report on /dev/null is thrown away",
     [](const testsupport::TempDir&, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=/dev/null"};
     },
     0, {}, {}, true},
    {"report on /dev/stdout goes down the pipe",
     [](const testsupport::TempDir&, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=/dev/stdout"};
     },
     0, {"Building All: OK\n=====================  Build Tab  =====================\n", "Generating 'blinky.hex'...\n"},
     {}, true, 0, true},
    {"report on a device that takes nothing is said on stderr",
     [](const testsupport::TempDir&, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=/dev/full"};
     },
     1, {}, {"Can't write to file for output: /dev/full\nError Description: The disk is full.\n"}},
    {"report on a named pipe no one reads is refused on stderr",
     [](const testsupport::TempDir& d, const std::string& p) {
         ::mkfifo(d.file("report.pipe").c_str(), 0600);
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("report.pipe")};
     },
     1, {}, {"report.pipe\nError Description: The file could not be accessed. It is a named pipe (FIFO) that no "
             "program reads.\n\nProgram will be terminate."}},
    {"report on a folder is refused on stderr",
     [](const testsupport::TempDir& d, const std::string& p) {
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("blinky")};
     },
     1, {}, {"blinky\nError Description: The file could not be accessed. It is a folder.\n\nProgram will be "
             "terminate."}},
    {"error block on a report that can grow no more is said on stderr",
     [](const testsupport::TempDir& d, const std::string&) {
         d.write("report.txt", std::string(kReportLimit, '='));
         return std::vector<std::string>{d.file("x.txt"), "/cmd=BUILD", "/out=" + d.file("report.txt")};
     },
     1, {}, {"Can't write to file for output: ", "report.txt\nError Description: An unspecified error occurred.\n"},
     false, kReportLimit},
    {"project file with a bad header line is said on stderr with the program's caption",
     [](const testsupport::TempDir& d, const std::string& p) {
         std::string text = testsupport::readFile(p);
         text.replace(0, text.find('\n'), "# Not a project file");
         testsupport::writeFile(p, text);
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("r.txt")};
     },
     1, {}, {"Tessaly: This is not a valid project file\n"}},
    {"FIFO source is refused by name",
     [](const testsupport::TempDir& d, const std::string& p) {
         ::mkfifo(d.file("blinky/pipe.c").c_str(), 0600);
         return std::vector<std::string>{withOddSource(d, p, "./pipe.c"), "/cmd=BUILD"};
     },
     1, {">>>    Error building project.\n", "pipe.c' is not a regular file"}, {"The source '"}},
    {"device source is refused by name",
     [](const testsupport::TempDir& d, const std::string& p) {
         return std::vector<std::string>{withOddSource(d, p, "/dev/zero"), "/cmd=BUILD", "/out=" + d.file("r.txt")};
     },
     1, {}, {"The source '/dev/zero' is not a regular file"}},
    // A tool that opened one of these would wait for a reader for ever.
    fifoWhereAToolWrites("FIFO at a compile's symbols is refused by name", "delay.sym"),
    fifoWhereAToolWrites("FIFO at the link's debug records is refused by name", "blinky.cdb"),
    fifoWhereAToolWrites("FIFO at the program file is refused by name", "blinky.hex"),
    linkOntoAnOwnFile("linker map that is a link to a source is refused", "blinky.map", "blinky.c"),
    linkOntoAnOwnFile("link script that is a link to the project file is refused", "blinky.lk", "blinky.prj"),
    linkOntoAnOwnFile("relocated listing that is a link to another source is refused", "led.rst", "delay.c"),
    linkOntoAnOwnFile("debug records that are a link to a header are refused", "blinky.cdb", "delay.h"),
    linkOntoAnOwnFile("memory summary that is a link to the assembler source is refused", "blinky.mem", "led.asm"),
    linkOntoAnOwnFile("object that is another name of its source is refused", "blinky.rel", "blinky.c", LinkKind::Hard),
    linkOntoAnOwnFile("object of a second source that is another name of it is refused", "delay.rel", "delay.c",
                      LinkKind::Hard),
    linkOntoAnOwnFile("object of the assembler source that is another name of it is refused", "led.rel", "led.asm",
                      LinkKind::Hard),
    linkOntoAnOwnFile("listing that is another name of a header is refused", "blinky.lst", "delay.h", LinkKind::Hard),
    linkOntoAnOwnFile("program that is another name of the project file is refused", "blinky.hex", "blinky.prj",
                      LinkKind::Hard),
    linkOntoAnOwnFile("listing that the pre-build command makes a link to a header is refused", "blinky.lst", "delay.h",
                      LinkKind::Symbolic, LinkMadeBy::PreBuild),
    linkOntoAnOwnFile("listing that the pre-build command makes another name of a header is refused", "blinky.lst",
                      "delay.h", LinkKind::Hard, LinkMadeBy::PreBuild),
    {"linker image that is a link out of the project is refused, the outside file kept",
     [](const testsupport::TempDir& d, const std::string& p) {
         d.write("out/victim.hex", kVictim);
         fs::create_symlink("../out/victim.hex", d.path() / "blinky/blinky.ihx");
         return std::vector<std::string>{p, "/cmd=BUILD", "/out=" + d.file("r.txt")};
     },
     1, {}, {"blinky.ihx', which a link leads out of the project (to '", "victim.hex'); the build does not write there."},
     false, 0, false,
     [](const testsupport::TempDir& d) {
         EXPECT_EQ(testsupport::readFile(d.file("out/victim.hex")), kVictim);
         EXPECT_FALSE(fs::exists(d.path() / "blinky/blinky.rel")) << "refused before any tool ran";
     }},
};

TEST_P(BatchProgramTest, PrintsItsTextsAndNeverAborts)
{
    const ProgramCase& c = GetParam();
    ASSERT_TRUE(testsupport::builtInBin({"ide"}));
    const Outcome outcome = run(c.arguments(dir, project), c.fileSizeLimit, c.outToPipe, c.childExitsIgnored);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    for (const std::string& text : c.inOut)
        EXPECT_NE(outcome.out.find(text), std::string::npos) << text << "\n--- stdout:\n" << outcome.out;
    for (const std::string& text : c.inErr)
        EXPECT_NE(outcome.err.find(text), std::string::npos) << text << "\n--- stderr:\n" << outcome.err;
    if (c.errEmpty)
        EXPECT_EQ(outcome.err, "");
    EXPECT_FALSE(fs::exists(dir.path() / "blinky/pipe.rel"));
    if (c.check)
        c.check(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchProgramTest, ::testing::ValuesIn(kCases), testsupport::CaseName());

} // namespace
