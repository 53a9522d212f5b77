// The Find in Files engine over real folders on its own thread: which files it reads (masks,
// subfolders, hidden files, a folder link that leads back up, a large binary file), the
// messages it posts to the thread that made it and their order, and stopping: between
// files, while its target's queue is full, and with every queued payload freed.
#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/find/FindInFilesText.h"
#include "ide/shell/core/IdeMessages.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// A message that only fills a queue.
constexpr unsigned kFiller = 0x8100;

// One WM_IDE_OUTPUT as the pane would take it.
struct Posted {
    int operation = 0;
    int pane = 0;
    std::string text;
    std::string file;
    int line = 0;
    bool operator==(const Posted&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Posted& p)
{
    return os << "{op " << p.operation << " pane " << p.pane << " '" << p.text << "' " << p.file << ":" << p.line << "}";
}

Posted take(const platform::Message& m)
{
    Posted p{OutputOperation(m.wParam), OutputPane(m.wParam), {}, {}, 0};
    if (p.operation == IDE_OUTPUT_TEXT) {
        p.text = *TakeOutputText(m.lParam);
    } else if (p.operation == IDE_OUTPUT_LOCATED) {
        auto r = TakeOutputLocatedText(m.lParam);
        p.text = r->text;
        p.file = r->file;
        p.line = r->line;
    }
    return p;
}

// The messages queued for this thread, taken (payloads freed).
std::vector<Posted> drain()
{
    std::vector<Posted> out;
    platform::Message m;
    while (platform::MessageQueue::current().peek(m, WM_IDE_OUTPUT, WM_IDE_OUTPUT))
        out.push_back(take(m));
    return out;
}

// Runs a search to its end on its thread and returns what it posted.
std::vector<Posted> search(const std::string& text, std::vector<std::string> masks, const std::string& folder,
                           bool subfolders, bool wholeWord, bool matchCase, bool pane2)
{
    CFindInFiles engine;
    engine.Start(text, std::move(masks), folder, subfolders, wholeWord, matchCase, pane2);
    while (engine.IsRunning())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    engine.Stop();
    return drain();
}

Posted hit(const std::string& file, int line, const std::string& text, int pane = IDE_PANE_FIND1)
{
    return {IDE_OUTPUT_LOCATED, pane, file + "(" + std::to_string(line) + ") : " + text, file, line};
}

Posted note(const std::string& text, int pane = IDE_PANE_FIND1)
{
    return {IDE_OUTPUT_TEXT, pane, text, {}, 0};
}

class CFindInFilesTest : public ::testing::Test {
protected:
    CFindInFilesTest()
    {
        drain();
        root = dir.str();
        dir.write("main.c", "int Foo;\r\nvoid f(void) { foo(); }\r\nfoobar\r\n");
        dir.write("main.h", "extern int foo;\n");
        dir.write(".hidden.c", "foo\n");
        dir.write("empty.c", "");
        dir.write("notes.txt", "foo in a text file\n");
        dir.write("a/first.c", "/* foo */\n");
        dir.write("a/b/deep.h", "\n\n#define FOO_MAX 3\n");
        dir.write("z/last.c", "x = foo\n");
        // A folder link back to the top: following it would never end.
        fs::create_directory_symlink(dir.path(), dir.path() / "a" / "loop");
        fs::create_directory_symlink(dir.path() / "a", dir.path() / "z" / "up");
        // A large binary file with one hit far into it.
        std::string binary(24u << 20, '\0');
        for (std::size_t i = 0; i < binary.size(); i += 4099)
            binary[i] = static_cast<char>(i * 7);
        binary.replace(20u << 20, 9, "\nFoo\xff\x01\n");
        big = dir.write("big.bin", binary);
        binaryLine = 1 + static_cast<int>(std::count(binary.begin(), binary.begin() + (20u << 20) + 1, '\n'));
    }
    testsupport::TempDir dir;
    std::string root;
    std::string big;
    int binaryLine = 0;
};

TEST_F(CFindInFilesTest, ListsTheHitsOfEachFolderThenItsSubfoldersThenTheSummary)
{
    const std::vector<Posted> expected = {
        note("Searching for 'Foo'"),
        hit(root + "/main.c", 1, "int Foo;\r"),
        hit(root + "/main.c", 2, "void f(void) { foo(); }\r"),
        hit(root + "/main.c", 3, "foobar\r"),
        hit(root + "/main.h", 1, "extern int foo;"),
        hit(root + "/a/first.c", 1, "/* foo */"),
        hit(root + "/a/b/deep.h", 3, "#define FOO_MAX 3"),
        hit(root + "/z/last.c", 1, "x = foo"),
        note("7 occurrence(s) have been found."),
    };
    EXPECT_EQ(search("Foo", {"*.c", "*.h"}, root, true, false, false, false), expected);
}

struct SearchCase {
    const char* name;
    const char* text;
    std::vector<std::string> masks;
    bool subfolders, wholeWord, matchCase, pane2;
    // Hits as (file below the root, line), then the summary.
    std::vector<std::pair<std::string, int>> hits;
    const char* summary;
};

class CFindInFilesCases : public CFindInFilesTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(CFindInFilesCases, FindTheLinesTheChoicesAskFor)
{
    const SearchCase& c = GetParam();
    const int pane = c.pane2 ? IDE_PANE_FIND2 : IDE_PANE_FIND1;
    std::vector<Posted> posted = search(c.text, c.masks, root, c.subfolders, c.wholeWord, c.matchCase, c.pane2);
    ASSERT_GE(posted.size(), 2u);
    EXPECT_EQ(posted.front(), note(std::string("Searching for '") + c.text + "'", pane));
    EXPECT_EQ(posted.back(), note(c.summary, pane));
    std::vector<std::pair<std::string, int>> hits;
    for (std::size_t i = 1; i + 1 < posted.size(); ++i) {
        EXPECT_EQ(posted[i].operation, IDE_OUTPUT_LOCATED);
        EXPECT_EQ(posted[i].pane, pane);
        hits.emplace_back(posted[i].file.substr(root.size() + 1), posted[i].line);
    }
    EXPECT_EQ(hits, c.hits);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CFindInFilesCases,
    ::testing::Values(
        SearchCase{"this folder only", "foo", {"*.c"}, false, false, false, false,
                   {{"main.c", 1}, {"main.c", 2}, {"main.c", 3}}, "3 occurrence(s) have been found."},
        SearchCase{"whole word", "foo", {"*.c", "*.h"}, true, true, false, false,
                   {{"main.c", 1}, {"main.c", 2}, {"main.h", 1}, {"a/first.c", 1}, {"z/last.c", 1}},
                   "5 occurrence(s) have been found."},
        SearchCase{"match case into pane 2", "FOO", {"*.h"}, true, false, true, true, {{"a/b/deep.h", 3}},
                   "1 occurrence(s) have been found."},
        SearchCase{"masks without regard to case, each file once", "foo", {"*.C", "MAIN.*"}, false, false, false, false,
                   {{"main.c", 1}, {"main.c", 2}, {"main.c", 3}, {"main.h", 1}}, "4 occurrence(s) have been found."},
        SearchCase{"no hit: the text as searched, lower-cased", "NoWhere", {"*.*"}, true, false, false, false, {},
                   "Cannot find the string 'nowhere'"},
        SearchCase{"no hit with match case", "NoWhere", {"*.*"}, true, false, true, false, {},
                   "Cannot find the string 'NoWhere'"},
        SearchCase{"no mask", "foo", {}, true, false, false, false, {}, "Cannot find the string 'foo'"}),
    testsupport::CaseName());

TEST_F(CFindInFilesTest, ReportsTheLineOfAHitInALargeBinaryFile)
{
    const std::vector<Posted> posted = search("foo", {"big.bin"}, root, false, false, false, false);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[1], hit(big, binaryLine, "Foo\xff\x01"));
}

TEST_F(CFindInFilesTest, AHitOnALineFarWiderThanARowCarriesOnlyWhatAPaneCanShow)
{
    // 256 KB of NUL bytes on one line, hundreds of times what a row keeps, the text searched
    // for at its end.
    testsupport::TempDir logs;
    const std::string path = logs.write("huge.log", std::string((256 << 10) - 1, '\0') + "needle = 1");
    const std::vector<Posted> posted = search("NEEDLE", {"*.log"}, logs.str(), false, false, false, false);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[1], hit(path, 1, "\u2026" + std::string(kShownLineWidth - 10, '\0') + "needle = 1"));
    EXPECT_EQ(posted[2], note("1 occurrence(s) have been found."));
}

TEST_F(CFindInFilesTest, AFolderThatCannotBeReadGivesNoHitAndTheSummary)
{
    const std::vector<Posted> posted = search("foo", {"*.c"}, root + "/missing", true, false, false, false);
    EXPECT_EQ(posted, (std::vector<Posted>{note("Searching for 'foo'"), note("Cannot find the string 'foo'")}));
}

TEST_F(CFindInFilesTest, RunsOnTheCallingThreadWhenAsked)
{
    CFindInFiles engine;
    engine.Start("foo", {"*.h"}, root, false, false, false, false, false);
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(engine.HitCount(), 1);
    EXPECT_EQ(drain().size(), 3u);
}

// A tree whose search takes a long while: many files full of hits, so the search rests
// after every 200 of them.
void writeLongTree(const testsupport::TempDir& dir)
{
    const std::string lines = [] {
        std::string s;
        for (int i = 0; i < 100; ++i)
            s += "call(key);\n";
        return s;
    }();
    for (int i = 0; i < 300; ++i)
        dir.write("long/f" + std::to_string(i) + ".c", lines);
}

TEST_F(CFindInFilesTest, StopsARunningSearchWithoutKillingIt)
{
    writeLongTree(dir);
    CFindInFiles engine;
    engine.Start("key", {"*.c"}, dir.file("long"), true, false, false, false);
    // Wait for the first hits, so the stop meets a search in the middle of its work.
    std::vector<Posted> posted;
    while (posted.size() < 50) {
        for (Posted& p : drain())
            posted.push_back(std::move(p));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(engine.IsRunning());
    engine.Stop();
    EXPECT_FALSE(engine.IsRunning());
    for (Posted& p : drain())
        posted.push_back(std::move(p));
    // No summary after a stop, and far fewer hits than the tree holds.
    EXPECT_EQ(posted.back().operation, IDE_OUTPUT_LOCATED);
    EXPECT_LT(engine.HitCount(), 30000);
    EXPECT_EQ(static_cast<int>(posted.size()), engine.HitCount() + 1);
}

TEST_F(CFindInFilesTest, StopsWhileItsTargetsQueueIsFull)
{
    // The queue refuses every post: the search tries its first hit again every second, and
    // a stop must end that loop (and free the hit) rather than wait for room forever.
    const platform::ThreadId self = platform::currentThreadId();
    while (platform::postThreadMessage(self, kFiller, 0, 0)) {
    }
    CFindInFiles engine;
    engine.Start("foo", {"*.c"}, root, false, false, false, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Stop();
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(engine.HitCount(), 0);
    EXPECT_TRUE(drain().empty());
    platform::Message m;
    while (platform::MessageQueue::current().peek(m, kFiller, kFiller)) {
    }
}

TEST_F(CFindInFilesTest, GoingAwayStopsItsSearch)
{
    writeLongTree(dir);
    {
        CFindInFiles engine;
        engine.Start("key", {"*.c"}, dir.file("long"), true, false, false, false);
    }
    // What it posted before it went is still queued, and freed here.
    EXPECT_FALSE(drain().empty());
}

} // namespace
