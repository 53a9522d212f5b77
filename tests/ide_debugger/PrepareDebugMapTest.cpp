/*
 * Exercises PrepareDebugMap, which finds the project's debug-map record, reports the program and
 * map file names, and keeps an up-to-date valid map as it is. Otherwise it loads the record's
 * library and calls its generator inside a directory push and pop, rebuilding the project when the
 * program is missing or generation fails. RecordingHost turns every Debug pane text and every host
 * command into one ordered event list, so each test compares the whole sequence. The fixture
 * registers the message templates the function formats, places the project in a temporary folder
 * and selects the "SDCC 8051 Map" record, whose library and prefix useRecord replaces per test.
 * Tests that need the real SDCC toolkit skip when it is absent.
 */
#include "ide/debugger/DebugMapReader.h"
#include "ide/debugger/IDebugMapHost.h"
#include "ide/debugger/PrepareDebugMap.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "platform/StringTable.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace ide;

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::TempDir;

// Records the Debug pane and the commands asked of the application, in order.
class RecordingHost : public IDebugMapHost {
public:
    // Host commands are recorded in angle brackets, which lets the last test tell them from Debug
    // text by their first character.
    void AppendDebugText(const std::string& text) override { events.push_back(text); }
    void ShowDebugPane() override { events.push_back("<show>"); }
    bool RunBuildCommand() override
    {
        events.push_back("<build>");
        return buildSucceeds;
    }
    void PushDirectory(const std::string& folder) override
    {
        events.push_back("<push " + folder + ">");
        // Captures the working directory as it stands at the moment the push is asked for.
        currentDuringCall = std::filesystem::current_path().string();
    }
    void PopDirectory() override { events.push_back("<pop>"); }

    std::vector<std::string> events;
    // RunBuildCommand's answer; true unless a test makes the rebuild fail.
    bool buildSucceeds = true;
    std::string currentDuringCall;
};

class PrepareDebugMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's string table holds these once the strings are registered.
        static const platform::StringEntry kStrings[] = {
            {IDS_EXECUTABLE_FILE_IS, "Executable file is %1."},
            {IDS_MAP_FILE_IS, "Map file is %1."},
            {IDS_CANNOT_DELETE_FILE, "Cannot delete file %1."},
            {IDS_MAP_FILE_FORMAT_UNKNOWN, "MAP file format is unkown or the file is corrupt."}};
        // The expected messages below are these templates with %1 replaced by a path, e.g. "Map
        // file is <folder>/prog.MAP.".
        platform::StringTable::instance().add(kStrings);
        project.settings.projectName = "prog";
        project.projectFolder = dir.str() + "/";
        project.settings.debugMapSupport = "SDCC 8051 Map";
        useRecord("sdccmap", "SDCC");
        program = dir.file("prog.hex");
        // The map file name replaces the program's extension with MAP: prog.hex gives prog.MAP,
        // and a name without an extension gets MAP appended.
        mapFile = dir.file("prog.MAP");
    }
    void useRecord(const std::string& library, const std::string& prefix)
    {
        // The name list and the record table are both set, so the project's debugMapSupport name
        // finds its record. The third field is the library path; the fourth is the prefix that
        // forms the generator's export name, as in _BAD_GenerateMapFile@12.
        options.debugMapNames = {"SDCC 8051 Map"};
        options.debugMaps = {{"SDCC 8051 Map", "SDCC", library, prefix}};
    }
    // out receives the map file path; it is set as soon as the file names are known, even when
    // preparation then fails.
    bool prepare(std::string& out) { return PrepareDebugMap(host, options, project, program, out); }
    // The two lines reported first whenever a record is found.
    std::vector<std::string> filesLines() const
    {
        return {"Executable file is " + program + ".", "Map file is " + mapFile + "."};
    }

    testsupport::ScopedHives hives;
    TempDir dir;
    COptions options;
    CProject project;
    RecordingHost host;
    std::string program, mapFile;
};

// An empty or unknown record name fails with one message and no file-name lines.
TEST_F(PrepareDebugMapTest, RecordProblemsStopBeforeAnyFileIsTouched)
{
    std::string out;
    project.settings.debugMapSupport = "";
    EXPECT_FALSE(prepare(out));
    EXPECT_THAT(host.events, ElementsAre("The toolkit does not have a debug info mapping model."));

    host.events.clear();
    project.settings.debugMapSupport = "Other";
    EXPECT_FALSE(prepare(out));
    EXPECT_THAT(host.events, ElementsAre("Cannot retrieve information about debug map type: Other"));
}

TEST_F(PrepareDebugMapTest, LibraryProblemsAreReportedInOrder)
{
    // An Intel HEX end-of-file record: the program exists, so no rebuild is started.
    testsupport::writeFile(program, ":00000001FF\n");
    // The first two cases fail at loading: the library name is empty or the file does not exist.
    // The third case loads the real library but asks for a function under a prefix it does not
    // export.
    struct {
        std::string library, prefix;
        std::vector<std::string> tail;
    } cases[] = {
        {"", "", {"The debug map information does not contain library name.", "Cannot load debug info mapping library."}},
        {dir.file("none.so"), "", {"Cannot load debug info mapping library : " + dir.file("none.so")}},
        {sdcctest::SdccMapLibraryPath(), "BAD", {"Cannot get the address of the function : _BAD_GenerateMapFile@12"}},
    };
    for (const auto& c : cases) {
        // The third case needs this build's own library and is left out when it has not been
        // built.
        if (c.library == sdcctest::SdccMapLibraryPath() && !std::filesystem::exists(c.library))
            continue;
        host.events.clear();
        useRecord(c.library, c.prefix);
        std::string out;
        EXPECT_FALSE(prepare(out)) << c.library;
        std::vector<std::string> expected = filesLines();
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(host.events, expected) << c.library;
        EXPECT_EQ(out, mapFile);
    }
}

TEST_F(PrepareDebugMapTest, UpToDateValidMapIsKept)
{
    testsupport::writeFile(program, ":00000001FF\n");
    // A first line of this form is what makes the map count as valid; the map is written after the
    // program.
    testsupport::writeFile(mapFile, "# MAPIDE ASCII Map file, Version:1.0.\n");
    // With an empty library name a load would fail, so success proves the library was never
    // loaded.
    useRecord("", ""); // no library needed: it is never loaded
    std::string out;
    EXPECT_TRUE(prepare(out));
    std::vector<std::string> expected = filesLines();
    expected.push_back("The map file is upto date and valid.");
    EXPECT_EQ(host.events, expected);
    EXPECT_TRUE(std::filesystem::exists(mapFile));
}

// No program file exists, so preparation announces a rebuild. Once the build fails, it shows the
// Debug pane and stops without loading any library.
TEST_F(PrepareDebugMapTest, MissingProgramRebuildsAndAFailedBuildStops)
{
    host.buildSucceeds = false;
    std::string out;
    EXPECT_FALSE(prepare(out));
    std::vector<std::string> expected = filesLines();
    expected.insert(expected.end(),
                    {"The given executable file does not exist.\nRebuilding project...", "<build>",
                     "Error rebuilding the project.\nPlease click on Build tab to see build error details.", "<show>"});
    EXPECT_EQ(host.events, expected);
}

// Preparation fails afterwards on the empty library name, but out already holds the derived map
// name.
TEST_F(PrepareDebugMapTest, ProgramWithoutExtensionGetsMapAppended)
{
    program = dir.file("prog");
    std::string out;
    useRecord("", "");
    // An empty file is enough for the program to exist, so no rebuild happens.
    testsupport::writeFile(program, "");
    EXPECT_FALSE(prepare(out));
    EXPECT_EQ(out, dir.file("progMAP"));
}

TEST_F(PrepareDebugMapTest, StaleOrInvalidMapIsDeletedAndRewrittenByTheLibrary)
{
    if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
        GTEST_SKIP() << missing;
    ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so"}));
    sdcctest::SdccProgramFiles files;
    ASSERT_TRUE(sdcctest::BuildSdccProgram(dir, files));
    // An invalid map is removed and written anew, even though the program is present.
    testsupport::writeFile(mapFile, "not a map\n");
    useRecord(sdcctest::SdccMapLibraryPath(), "SDCC");
    // Saved to check that preparation leaves the working directory as it found it.
    std::string before = std::filesystem::current_path().string();

    std::string out;
    ASSERT_TRUE(prepare(out)) << ::testing::PrintToString(host.events);
    EXPECT_EQ(out, mapFile);
    EXPECT_TRUE(IsValidMapFile(mapFile));
    EXPECT_TRUE(LoadDebugMap(mapFile));
    // The banner, then the library's own messages while the project folder is current.
    ASSERT_GE(host.events.size(), 6u);
    EXPECT_THAT(host.events[2], HasSubstr("SDCC 8051 debug map support"));
    EXPECT_EQ(host.events[3], "<push " + project.GetProjectDir() + ">");
    EXPECT_THAT(host.events[4], HasSubstr("Map file written"));
    EXPECT_EQ(host.events.back(), "<pop>");
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

// The program has no SDCC debug output beside it, so generation fails. The successful rebuild does
// not add it, and the second attempt fails too, after which preparation stops.
TEST_F(PrepareDebugMapTest, FailedGenerationRebuildsAndTriesOnceMore)
{
    if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
        GTEST_SKIP() << missing;
    ASSERT_TRUE(testsupport::builtInBin({"libsdccmap.so"}));
    testsupport::writeFile(program, ":00000001FF\n"); // no SDCC debug output beside it
    useRecord(sdcctest::SdccMapLibraryPath(), "SDCC");
    std::string out;
    EXPECT_FALSE(prepare(out));
    std::vector<std::string> calls;
    // Keeps host commands and the rebuild and stop messages, and drops the file-name lines and the
    // library's own text.
    for (const std::string& event : host.events) {
        if (event[0] == '<' || event.find("Rebuilding") != std::string::npos || event.find("Cannot continue") != std::string::npos)
            calls.push_back(event);
    }
    std::string push = "<push " + project.GetProjectDir() + ">";
    // A push and pop surround each generation attempt, and there is exactly one rebuild between
    // the two attempts.
    EXPECT_THAT(calls, ElementsAre(push, "<pop>", "Map file may not exist.\nRebuilding project...", "<build>", "<show>",
                                   push, "<pop>", "Error generating map file.\nCannot continue..."));
}

} // namespace
