#include "ide/settings/ProjectFile.h"
#include "tests/common/TestSupport.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace ide;

using testsupport::TempDir;

namespace {

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

ProjectFileContent sampleContent()
{
    ProjectFileContent c;
    CProjectSettings& s = c.settings;
    s.toolkitDir = "{ROOTDIR}/toolkits/sdcc";
    s.toolkitName = "SDCC 8051";
    s.toolkitEnv = {"PATH={TOOLKITDIR}/bin", "SDCC_HOME={TOOLKITDIR}"};
    s.toolkit16bit = 1;
    s.loaderName = "Vantor/Orrin Loader";
    s.buildEnabled = "yes";
    s.downloadEnabled = "no";
    s.runModeEnabled = "No";
    s.preBuildCommand = "pre";
    s.postBuildCommand = "post";
    s.postBuildAlwaysExecute = "ON SUCCESS";
    s.compileCommand = "sdcc -c {SOURCEFILE}";
    s.asmCommand = "sdas8051 -o {OBJFILE} {SOURCEFILE}";
    s.linkCommand = "sdcc {OBJFILES}";
    s.linkExtensions = {"rel", "lib"};
    s.outputCommand = "packihx";
    s.asmExtension = "asm";
    s.objExtension = "rel";
    s.outputFile = "";
    s.outputExtension = "hex";
    s.debugger = "Sim 8051";
    s.openListing = 1;
    s.simulateTimers = 1;
    s.visualPlugins = {"Leds.Plugin", "Lcd.Plugin"};
    c.chipId = "AT89C51";
    c.manufacturerId = "Atmel";
    c.sources = {{"./main.c", true}, {"src/io.c", false}};
    return c;
}

TEST(ProjectFileFormat, WritesExactlyTheKeyLinesInOrder)
{
    std::string expected = joinLines({
        "# Quelmar Electronics Project File - DO NOT EDIT",
        "#", "# Project file version", "#",
        "VERSION=1.04",
        "AUTHOR=Quelmar",
        "#", "# Toolkit identification and environment", "#",
        "TOOLKIT DIR={ROOTDIR}/toolkits/sdcc",
        "TOOLKIT NAME=SDCC 8051",
        "TOOLKIT ENV=PATH={TOOLKITDIR}/bin",
        "TOOLKIT ENV=SDCC_HOME={TOOLKITDIR}",
        "TOOLKIT 16BIT=YES",
        "#", "# Micro-Controller Loader identification", "#",
        "LOADER NAME=Vantor/Orrin Loader",
        "#", "# What to do when we do builds", "#",
        "BUILD ENABLED=yes",
        "DOWNLOAD ENABLED=no",
        "RUN MODE ENABLED=No",
        "#", "# Toolkit specific commands", "#",
        "PREBUILD COMMAND=pre",
        "POSTBUILD COMMAND=post",
        "POSTBUILD ALWAYS EXECUTE=ON SUCCESS",
        "COMPILE COMMAND=sdcc -c {SOURCEFILE}",
        "ASM COMMAND=sdas8051 -o {OBJFILE} {SOURCEFILE}",
        "LINK COMMAND=sdcc {OBJFILES}",
        "LINK EXTENSION=rel",
        "LINK EXTENSION=lib",
        "OUTPUT COMMAND=packihx",
        "ASM EXTENSION=asm",
        "OBJ EXTENSION=rel",
        "OUTPUT FILE=",
        "OUTPUT EXTENSION=hex",
        "DEBUGGER=Sim 8051",
        "CHIP_ID=AT89C51",
        "MANUFACTURER_ID=Atmel",
        "OPEN_LISTING=YES",
        "SIMULATE_INTERRUPTS=NO",
        "SIMULATE_TIMERS=YES",
        "SIMULATE_COMPORTS=NO",
        "SIMULATE_PORTS_HW=NO",
        "#", "# Project sources", "#",
        "SOURCE=./main.c",
        "-SOURCE=src/io.c",
        "#", "# Project plugins", "#",
        "VISUAL_PLUGIN=Leds.Plugin",
        "VISUAL_PLUGIN=Lcd.Plugin",
    });
    EXPECT_EQ(FormatProjectFile(sampleContent()), expected);
}

TEST(ProjectFileFormat, EmptyProjectEndsWithThePluginsBlock)
{
    std::string text = FormatProjectFile(ProjectFileContent{});
    EXPECT_TRUE(text.ends_with("\r\n#\r\n# Project plugins\r\n#")) << text;
    EXPECT_EQ(text.find("\r\n\r\n"), std::string::npos) << "no empty lines";
    EXPECT_EQ(text.find("TOOLKIT ENV="), std::string::npos);
    EXPECT_EQ(text.find("LINK EXTENSION="), std::string::npos);
}

// A toolkit text that carries a line break must not turn into extra key lines.
TEST(ProjectFileFormat, LineBreaksInValuesAreDropped)
{
    ProjectFileContent c;
    c.settings.compileCommand = "sdcc -c {SOURCEFILE}\r\nSOURCE=evil.c";
    c.settings.toolkitEnv = {"A=1\nB=2"};
    c.sources = {{"./a\r.c", true}};
    std::string text = FormatProjectFile(c);
    EXPECT_NE(text.find("\r\nCOMPILE COMMAND=sdcc -c {SOURCEFILE}SOURCE=evil.c\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nTOOLKIT ENV=A=1B=2\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nSOURCE=./a.c\r\n"), std::string::npos);

    ProjectFileContent back;
    ASSERT_EQ(ParseProjectFile(text, back), 0);
    EXPECT_EQ(back.sources, (std::vector<ProjectSourceLine>{{"./a.c", true}}));
    EXPECT_EQ(back.settings.toolkitEnv, (std::vector<std::string>{"A=1B=2"}));
}

TEST(ProjectFileRead, AStrayCarriageReturnReadsAsTheWriterWouldWriteIt)
{
    // Read with the CR, the source would save as "./main.c" beside a real "./main.c" and the
    // next load would drop one of them as a duplicate.
    std::string text = std::string(ProjectFileHeader) + "\r\nSOURCE=./mai\rn.c\r\nCHIP_ID=80\r51\r\n";
    ProjectFileContent c;
    ASSERT_EQ(ParseProjectFile(text, c), 0);
    EXPECT_EQ(c.sources, (std::vector<ProjectSourceLine>{{"./main.c", true}}));
    EXPECT_EQ(c.chipId, "8051");
}

TEST(ProjectFileRead, ASourceWithoutExtensionInASubFolderReadsBack)
{
    ProjectFileContent c;
    c.sources = {{"lib/Makefile", true}, {"./README", false}};
    ProjectFileContent back;
    ASSERT_EQ(ParseProjectFile(FormatProjectFile(c), back), 0);
    EXPECT_EQ(back.sources, c.sources);
    // A bare word is still no file name.
    std::string text = std::string(ProjectFileHeader) + "\r\nSOURCE=noextension\r\nSOURCE=SRC\\Makefile";
    ProjectFileContent windows;
    ASSERT_EQ(ParseProjectFile(text, windows), 0);
    EXPECT_EQ(windows.sources, (std::vector<ProjectSourceLine>{{"SRC/Makefile", true}}));
}

TEST(ProjectFileFormat, ParseGivesBackWhatWasWritten)
{
    ProjectFileContent written = sampleContent();
    ProjectFileContent read;
    ASSERT_EQ(ParseProjectFile(FormatProjectFile(written), read), 0);
    written.settings.version = "1.04";
    written.settings.author = "Quelmar";
    EXPECT_EQ(read.settings, written.settings);
    EXPECT_EQ(read.chipId, written.chipId);
    EXPECT_EQ(read.manufacturerId, written.manufacturerId);
    EXPECT_EQ(read.sources, written.sources);
}

// An example project's DESCRIPTION line goes through a save as it was read, where the
// welcome dialog's reader, which stops at the toolkit name, still finds it.
struct DescriptionCase {
    const char* name;
    std::string fileLines; // between the header and the toolkit name
    std::optional<std::string> written; // the line after AUTHOR=, none when the file has none
    std::string listed;                 // what the welcome dialog lists
};

const DescriptionCase descriptionCases[] = {
    {"as the examples carry it", "VERSION=1.04\r\nAUTHOR=Quelmar\r\nDESCRIPTION=Blinks the LED on P1.0: two C sources.",
     "DESCRIPTION=Blinks the LED on P1.0: two C sources.", "Blinks the LED on P1.0: two C sources."},
    {"blanks, tabs and equals signs stay", "DESCRIPTION=  a = b\t=  \r\nVERSION=1.04", "DESCRIPTION=  a = b\t=  ",
     "  a = b\t=  "},
    {"an empty description stays a line", "DESCRIPTION=\r\nVERSION=1.04", "DESCRIPTION=", ""},
    {"bytes above 127 stay", "DESCRIPTION=Bl\xc3\xa4st \xe9\r\nVERSION=1.04", "DESCRIPTION=Bl\xc3\xa4st \xe9",
     "Bl\xc3\xa4st \xe9"},
    {"the later of two", "DESCRIPTION=old\r\nDESCRIPTION=new\r\nVERSION=1.04", "DESCRIPTION=new", "new"},
    {"none", "VERSION=1.04\r\nAUTHOR=Someone", std::nullopt, ""},
};

void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

class DescriptionLine : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionLine, IsWrittenBackAsRead)
{
    const DescriptionCase& c = GetParam();
    const std::string text = std::string(ProjectFileHeader) + "\r\n" + c.fileLines + "\r\nTOOLKIT NAME=SDCC 8051";
    ProjectFileContent read;
    ASSERT_EQ(ParseProjectFile(text, read), 0);
    const std::string written = FormatProjectFile(read);

    const std::string author = "\r\nAUTHOR=Quelmar\r\n";
    const std::size_t at = written.find(author);
    ASSERT_NE(at, std::string::npos);
    const std::size_t after = at + author.size();
    const std::string next = written.substr(after, written.find("\r\n", after) - after);
    if (c.written)
        EXPECT_EQ(next, *c.written);
    else
        EXPECT_EQ(next, "#");
    EXPECT_EQ(written.find("DESCRIPTION=", after + 1), std::string::npos) << "one line";

    ProjectHeader header;
    ASSERT_EQ(ParseProjectHeader(written, header), 0);
    EXPECT_EQ(header.hasDescription, c.written ? 1 : 0);
    EXPECT_EQ(header.description, c.listed);

    // And a second save changes nothing.
    ProjectFileContent again;
    ASSERT_EQ(ParseProjectFile(written, again), 0);
    EXPECT_EQ(FormatProjectFile(again), written);
}

INSTANTIATE_TEST_SUITE_P(Cases, DescriptionLine, testing::ValuesIn(descriptionCases), testsupport::CaseName());

// One file per row: the header line, a toolkit name and the row's own lines. The check's
// result and one field of the full read are compared.
struct VersionFlagCase {
    const char* name;
    std::string firstLine;
    std::string lines;
    int check;
    std::function<std::string(const ProjectFileContent&)> field;
    std::string value;
};

std::string versionOf(const ProjectFileContent& c) { return c.settings.version; }
std::string timersOf(const ProjectFileContent& c) { return std::to_string(c.settings.simulateTimers); }
std::string bits16Of(const ProjectFileContent& c) { return std::to_string(c.settings.toolkit16bit); }
std::string toolkitOf(const ProjectFileContent& c) { return c.settings.toolkitName; }

const std::string header(ProjectFileHeader);

const VersionFlagCase versionFlagCases[] = {
    {"version 1.04", header, "VERSION=1.04", 0, versionOf, "1.04"},
    {"version 1.041 is in range", header, "VERSION=1.041", 0, versionOf, "1.041"},
    {"version 1.05 is too new", header, "VERSION=1.05", 1207, versionOf, "1.05"},
    {"version 0.9 is too old", header, "VERSION=0.9", 1207, versionOf, "0.9"},
    {"version 1.0 is the oldest", header, "VERSION=1.0", 0, versionOf, "1.0"},
    {"text after the number is ignored", header, "VERSION=1.04beta", 0, versionOf, "1.04beta"},
    {"an empty version", header, "VERSION=", 1207, versionOf, ""},
    {"a blank first makes a comment", header, " VERSION=1.04", 1207, versionOf, ""},
    {"keys are case-sensitive", header, "version=1.04", 1207, versionOf, ""},
    {"the header may go on", header + " (Dalvin edition)", "VERSION=1.04", 0, versionOf, "1.04"},
    {"the header must come first", "# Project", "VERSION=1.04", 1207, versionOf, ""},
    {"a later version line wins", header, "VERSION=1.02\r\nVERSION=1.03", 0, versionOf, "1.03"},
    {"flag Yes", header, "VERSION=1.04\r\nSIMULATE_TIMERS=Yes", 0, timersOf, "1"},
    {"flag 1 is not yes", header, "VERSION=1.04\r\nSIMULATE_TIMERS=1", 0, timersOf, "0"},
    {"flag no", header, "VERSION=1.04\r\nTOOLKIT 16BIT=no", 0, bits16Of, "0"},
    {"flag YES", header, "VERSION=1.04\r\nTOOLKIT 16BIT=YES", 0, bits16Of, "1"},
    {"flag with a trailing blank", header, "VERSION=1.04\r\nTOOLKIT 16BIT=yes ", 0, bits16Of, "0"},
    {"old toolkit name", header, "VERSION=1.04\r\nTOOLKIT NAME=Dalvin C 8051/52", 0, toolkitOf, "Dalvin C 8051-52"},
    {"old 8080 toolkit name", header, "VERSION=1.04\r\nTOOLKIT NAME=Dalvin C 8080/85", 0, toolkitOf,
     "Dalvin C 8080-85"},
    {"old name in other case stays", header, "VERSION=1.04\r\nTOOLKIT NAME=dalvin c 8051/52", 0, toolkitOf,
     "dalvin c 8051/52"},
};

void PrintTo(const VersionFlagCase& c, std::ostream* os) { *os << c.name; }

class VersionAndFlags : public testing::TestWithParam<VersionFlagCase> {};

TEST_P(VersionAndFlags, CheckAndRead)
{
    const VersionFlagCase& c = GetParam();
    std::string text = c.firstLine + "\r\nTOOLKIT NAME=SDCC 8051\r\n" + c.lines;

    CProjectSettings checked;
    EXPECT_EQ(CheckProjectFileText(text, checked), c.check);
    if (c.check != 0) {
        EXPECT_EQ(checked.version, "") << "an unsupported version is not taken";
    }

    ProjectFileContent read;
    int parsed = ParseProjectFile(text, read);
    if (c.firstLine.starts_with(header))
        EXPECT_EQ(parsed, 0);
    else
        EXPECT_EQ(parsed, 1207);
    EXPECT_EQ(c.field(read), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionAndFlags, testing::ValuesIn(versionFlagCases), testsupport::CaseName());

TEST(ProjectFileRead, KeysInAnyOrderAndListsReplaceTheDefaults)
{
    ProjectFileContent c;
    c.settings.toolkitEnv = {"PATH=/toolkit/default"};
    c.settings.linkExtensions = {"lib"};
    c.settings.compileCommand = "default compile";
    std::string text = std::string(ProjectFileHeader) +
                       "\nSOURCE=b.c\nSOURCE=noextension\n-SOURCE=SRC\\io.c\nLINK EXTENSION= rel \nLINK EXTENSION=  "
                       "\nCHIP_ID=X\nUNKNOWN KEY=1\nVISUAL_PLUGIN=A\nVISUAL_PLUGIN=B\nDEBUGGER=Sim\n";
    c.settings.debugLoadTime = 1234;
    ASSERT_EQ(ParseProjectFile(text, c), 0);
    EXPECT_TRUE(c.settings.toolkitEnv.empty()) << "no TOOLKIT ENV lines: no environment";
    EXPECT_EQ(c.settings.linkExtensions, (std::vector<std::string>{"rel"}));
    EXPECT_EQ(c.settings.compileCommand, "default compile") << "an absent key keeps its default";
    EXPECT_EQ(c.chipId, "X");
    EXPECT_EQ(c.manufacturerId, "Generic");
    EXPECT_EQ(c.settings.visualPlugins, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(c.settings.debugLoadTime, 0);
    EXPECT_EQ(c.sources, (std::vector<ProjectSourceLine>{{"b.c", true}, {"SRC/io.c", false}}));
}

TEST(ProjectFileRead, BadInputIsNotAProjectFile)
{
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) & 0xff);
    const std::string cases[] = {"", "\r\n", garbage, std::string(10 << 20, 'A'),
                                 "\n" + std::string(ProjectFileHeader)};
    for (const std::string& text : cases) {
        ProjectFileContent c;
        c.settings.toolkitEnv = {"KEEP=1"};
        EXPECT_EQ(ParseProjectFile(text, c), 1207);
        EXPECT_EQ(c.settings.toolkitEnv, (std::vector<std::string>{"KEEP=1"}));
        CProjectSettings s;
        EXPECT_EQ(CheckProjectFileText(text, s), 1207);
        ProjectHeader h;
        EXPECT_EQ(ParseProjectHeader(text, h), 1207);
    }
}

TEST(ProjectFileRead, HeaderOfAnExampleProject)
{
    std::string text = std::string(ProjectFileHeader) +
                       "\r\nDESCRIPTION=Blinks a LED\r\nTOOLKIT NAME=Dalvin C 8051/52\r\nVERSION=1.04\r\nDESCRIPTION=late";
    ProjectHeader h;
    h.description = "stale";
    ASSERT_EQ(ParseProjectHeader(text, h), 0);
    EXPECT_EQ(h.description, "Blinks a LED") << "reading stops once version and toolkit are known";
    EXPECT_EQ(h.hasDescription, 1);
    EXPECT_EQ(h.toolkitName, "Dalvin C 8051-52");
    EXPECT_EQ(h.hasToolkitName, 1);

    // Out of range: read to the end, and still 0.
    ASSERT_EQ(ParseProjectHeader(std::string(ProjectFileHeader) + "\nVERSION=2.0\nTOOLKIT NAME=T\nDESCRIPTION=d", h), 0);
    EXPECT_EQ(h.description, "d");
    EXPECT_EQ(h.toolkitName, "T");

    ASSERT_EQ(ParseProjectHeader(std::string(ProjectFileHeader), h), 0);
    EXPECT_EQ(h.hasDescription, 0);
    EXPECT_EQ(h.hasToolkitName, 0);
    EXPECT_EQ(h.description, "");
}

TEST(ProjectFileRead, ReadingFiles)
{
    TempDir dir;
    std::string bytes;
    EXPECT_EQ(ReadProjectFileBytes("", bytes), 1208);
    EXPECT_EQ(ReadProjectFileBytes(dir.file("absent.prj"), bytes), 1205);
    EXPECT_EQ(ReadProjectFileBytes(dir.str(), bytes), 1205) << "a folder is not a file";
    // A FIFO named as the project: refused at once, not waited on for a writer.
    ASSERT_EQ(::mkfifo(dir.file("pipe.prj").c_str(), 0600), 0);
    EXPECT_EQ(ReadProjectFileBytes(dir.file("pipe.prj"), bytes), 1205);
    std::string path = dir.write("a.prj", std::string(ProjectFileHeader) + "\r\nDESCRIPTION=x");
    EXPECT_EQ(ReadProjectFileBytes(path, bytes), 0);
    EXPECT_EQ(bytes, std::string(ProjectFileHeader) + "\r\nDESCRIPTION=x");

    ProjectHeader h;
    EXPECT_EQ(ReadProjectHeader("", h), 1208);
    EXPECT_EQ(ReadProjectHeader(dir.file("absent.prj"), h), 1205);
    EXPECT_EQ(ReadProjectHeader(path, h), 0);
    EXPECT_EQ(h.description, "x");
}

TEST(ProjectFileRead, SmallHelpers)
{
    EXPECT_EQ(YesNoText(0), "NO");
    EXPECT_EQ(YesNoText(1), "YES");
    EXPECT_EQ(YesNoText(-3), "YES");
    EXPECT_EQ(MapOldToolkitName("Dalvin C 8051/52 "), "Dalvin C 8051/52 ");
    EXPECT_EQ(MapOldToolkitName("SDCC 8051"), "SDCC 8051");
}

// Sources of a project written on Windows name their folders in upper case.
TEST(ProjectSourcePath, FindsFilesWhoseCaseDiffers)
{
    TempDir dir;
    std::string project = dir.str() + "/proj/";
    std::string io = dir.write("proj/src/io.c", "");
    std::string lib = dir.write("lib/x.asm", "");
    std::string main = dir.write("proj/main.c", "");
    std::string both1 = dir.write("proj/Dup/a.c", "");
    dir.write("proj/dup/a.c", "");

    EXPECT_EQ(ResolveProjectSourcePath(project, "./main.c"), main);
    EXPECT_EQ(ResolveProjectSourcePath(project, "SRC/io.c"), io);
    EXPECT_EQ(ResolveProjectSourcePath(project, "../LIB/x.asm"), lib);
    EXPECT_EQ(ResolveProjectSourcePath(project, "DUP/a.c"), both1) << "the first match in name order";
    EXPECT_EQ(ResolveProjectSourcePath(project, "SRC/gone.c"), project + "SRC/gone.c") << "kept as written";
    EXPECT_EQ(ResolveProjectSourcePath(project, io), io) << "a full path stays";
}

} // namespace
