/*
 * Tests how CVarsMap reads a shell script of exported variables, typing them by the kit's map, and
 * how it writes changed values back. Before each test the fixture loads the map and copies the
 * kit's sample script into a temporary folder, so no test writes the kit's own file. Edit runs one
 * read, change, write cycle on a second file and returns the written bytes. The tests check typed
 * values, byte-identical round trips, rewrites limited to one line, quoting, refusals that leave
 * the file as it was, error texts and kept permissions.
 */
#include "panel/CVarsMap.h"
#include "panel/PanelHelpers.h"
#include "panel/VarTypes.h"

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brevik;

using testsupport::readFile;
using testsupport::TempDir;

namespace {

// Splits on '\n' and drops the separators; a final '\n' adds no empty last line, so "a\nb\n" gives
// {"a","b"}, "a\n\nb" gives {"a","","b"}, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        // Steps past the newline; when no newline was found, end is the size, so start passes the
        // size and the loop ends.
        start = end + 1;
    }
    return lines;
}

// Returns the nth (counting from 0) variable with exactly this name, in vector order, or nullptr;
// the pointer points into the vector and must not outlive changes to its size.
CVariable* Named(std::vector<CVariable>& variables, const std::string& name, int nth = 0)
{
    for (CVariable& v : variables) {
        // nth is decremented only for matching names because && short-circuits: with nth 1, the
        // first GATEWAY turns it to 0 and is skipped, and the second is returned.
        if (v.name == name && nth-- == 0)
            return &v;
    }
    return nullptr;
}

} // namespace

// The kit's map and a copy of the kit's sample script in a temporary folder.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The map must be loaded before ReadScript, since it gives the variables their types,
        // descriptions and sections; ASSERT here stops the test.
        ASSERT_EQ(map.LoadMap((testsupport::sourceDir() / "kit/panel/varsmap.xml").string()), MAP_DONE) << map.errorText;
        original = readFile((testsupport::sourceDir() / "kit/panel/board-env.sh").string());
        // An empty sample would make the round-trip tests pass without checking anything.
        ASSERT_FALSE(original.empty());
        script = dir.write("board-env.sh", original);
    }

    // Writes a script, reads it, lets change edit the variables, writes it back.
    std::string Edit(const std::string& bytes, const std::function<void(std::vector<CVariable>&)>& change)
    {
        // Every call writes to the same edit.sh, so the cases of one test run one after another
        // over one path; EXPECT is used because ASSERT macros only work in functions returning
        // void.
        std::string path = dir.write("edit.sh", bytes);
        std::vector<CVariable> variables;
        EXPECT_EQ(map.ReadScript(path, variables), MAP_DONE) << map.errorText;
        // The change comes between read and write, so WriteScript sees only what change set as
        // edited since the read.
        change(variables);
        EXPECT_EQ(map.WriteScript(path, variables), MAP_DONE) << map.errorText;
        return readFile(path);
    }

    TempDir dir;
    CVarsMap map;
    std::string original;
    std::string script;
};

TEST_F(ScriptTest, ReadsTheVariablesTypedByTheMap)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);

    CVariable* baud = Named(variables, "CONSOLE_BAUD");
    ASSERT_TRUE(baud);
    EXPECT_EQ(baud->type, VAR_INT);
    EXPECT_EQ(baud->intValue, 115200);
    EXPECT_EQ(Named(variables, "NET_ENABLE")->boolValue, true);
    EXPECT_EQ(Named(variables, "TELNETD")->boolValue, false);
    EXPECT_EQ(Named(variables, "IPADDR")->textValue, "192.168.0.10");
    EXPECT_EQ(Named(variables, "HOSTNAME")->textValue, "tessaly-board");
    EXPECT_EQ(Named(variables, "LOGIN_BANNER")->textValue, "Welcome to the Tessaly board #1");
    EXPECT_EQ(Named(variables, "BOOTARGS")->textValue, "console=ttyS0,115200 root=/dev/mmcblk0p2 rw rootwait");
    EXPECT_EQ(Named(variables, "DISPLAY_OUTPUT")->textValue, "lcd&hdmi");
    EXPECT_EQ(Named(variables, "DISPLAY_OUTPUT")->values.size(), 3u);
    // Rows of one name come in file order, and here the commented-out line comes first.
    EXPECT_EQ(Named(variables, "GATEWAY", 0)->textValue, "10.0.0.1"); // the commented-out line
    EXPECT_EQ(Named(variables, "GATEWAY", 1)->textValue, "192.168.0.1");

    // What the map does not know is a text of its own name in section 5.
    CVariable* tz = Named(variables, "TZ");
    ASSERT_TRUE(tz);
    EXPECT_EQ(tz->type, VAR_TEXT);
    EXPECT_EQ(tz->description, "TZ");
    EXPECT_EQ(tz->section, 5);
    EXPECT_EQ(tz->subsection, -1);
    EXPECT_EQ(tz->textValue, "UTC");
    // A variable whose value is empty is still listed, with an empty text.
    EXPECT_EQ(Named(variables, "LD_LIBRARY_PATH")->textValue, "");
}

TEST_F(ScriptTest, TheKitSampleMarksItsCommentedOutLineAndNothingElse)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    std::vector<std::string> inactive;
    for (const CVariable& v : variables) {
        // No comment's prose may be taken for an assignment.
        EXPECT_NE(v.name, "NAME") << "a variable made from a comment's prose";
        EXPECT_FALSE(v.IsReadOnly()) << v.name << ": " << v.readOnlyReason;
        // A row counts as inactive when inactiveReason is set; scriptText keeps the line as read,
        // with its "#".
        if (!v.inactiveReason.empty())
            inactive.push_back(v.scriptText);
    }
    EXPECT_EQ(inactive, std::vector<std::string>{"#export GATEWAY=10.0.0.1"});
}

TEST_F(ScriptTest, WritingBackWithNothingChangedGivesTheSameBytes)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
    // Equal bytes mean that rows left unchanged are not rendered again, so quotes, blanks and
    // comments stay as read.
    EXPECT_EQ(readFile(script), original);
}

TEST_F(ScriptTest, ChangingOneValueChangesExactlyThatLine)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    CVariable* ip = Named(variables, "IPADDR");
    ip->SetValueFromVariant(std::string("10.1.2.3"));
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

    std::vector<std::string> before = Lines(original), after = Lines(readFile(script));
    // A changed value must not add or remove any lines.
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // scriptLine counts from 0, as the index into Lines does.
        if (static_cast<int>(i) == ip->scriptLine)
            EXPECT_EQ(after[i], "export IPADDR=10.1.2.3   # address of the board on the bench network");
        else
            EXPECT_EQ(after[i], before[i]) << i;
    }
}

TEST_F(ScriptTest, SavingAgainAfterASaveWritesTheNewChange)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    // An INT is set from a std::int64_t; the BOOL GETTY below is set from the text "NO".
    Named(variables, "BACKLIGHT")->SetValueFromVariant(std::int64_t{40});
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;
    // The second save writes over a file the first save changed; it must not be refused as changed
    // since the read, and it must write both new values.
    Named(variables, "BACKLIGHT")->SetValueFromVariant(std::int64_t{55});
    Named(variables, "GETTY")->SetValueFromVariant(std::string("NO"));
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE) << map.errorText;

    std::vector<CVariable> reread;
    ASSERT_EQ(map.ReadScript(script, reread), MAP_DONE);
    EXPECT_EQ(Named(reread, "BACKLIGHT")->intValue, 55);
    EXPECT_FALSE(Named(reread, "GETTY")->boolValue);
}

// Each case: a script, the variable to change (name and which of that name), its new value,
// and the script as it must be written back.
TEST_F(ScriptTest, RewritesOnlyTheLineOfTheChangedVariable)
{
    // nth picks among rows of the same name, as in Named; after is the whole file as WriteScript
    // must leave it.
    struct Case {
        const char* what;
        const char* before;
        const char* name;
        int nth;
        const char* value;
        const char* after;
    } cases[] = {
        {"a bare export keeps its line", "export PATH\nexport TZ=UTC\n", "TZ", 0, "CET", "export PATH\nexport TZ=CET\n"},
        {"untouched quoted and hex INT and BOOL lines keep their bytes",
         "export CONSOLE_BAUD=\"115200\"\nexport HTTPD_PORT=0x50\nexport GETTY='YES'\nexport BOOT_DELAY=3\n",
         "BOOT_DELAY", 0, "5",
         "export CONSOLE_BAUD=\"115200\"\nexport HTTPD_PORT=0x50\nexport GETTY='YES'\nexport BOOT_DELAY=5\n"},
        {"a commented-out line above does not overwrite the live one",
         "#export GATEWAY=10.0.0.1\nexport GATEWAY=192.168.0.1\n", "GATEWAY", 1, "192.168.0.254",
         "#export GATEWAY=10.0.0.1\nexport GATEWAY=192.168.0.254\n"},
        {"a commented-out line that is edited stays commented out",
         "#export GATEWAY=10.0.0.1 # spare\nexport GATEWAY=192.168.0.1\n", "GATEWAY", 0, "10.0.0.2",
         "#export GATEWAY=10.0.0.2 # spare\nexport GATEWAY=192.168.0.1\n"},
        {"the second line of a name gets its own value", "export TZ=UTC\nexport TZ=CET\n", "TZ", 1, "EET",
         "export TZ=UTC\nexport TZ=EET\n"},
        {"a name in other letter case is written as the line has it", "export ipaddr=1.1.1.1\n", "IPADDR", 0,
         "2.2.2.2", "export ipaddr=2.2.2.2\n"},
        {"a changed value keeps its line's quotes", "export HOSTNAME='old'\nexport BOOTARGS=\"a=b\"\n", "BOOTARGS",
         0, "console=ttyS1", "export HOSTNAME='old'\nexport BOOTARGS=\"console=ttyS1\"\n"},
        {"a value the shell would split or run is double-quoted", "export LOGIN_BANNER=hello\n", "LOGIN_BANNER", 0,
         "hi; reboot $(id) `id`", "export LOGIN_BANNER=\"hi; reboot \\$(id) \\`id\\`\"\n"},
        {"a LIST value goes in as its text", "export DISPLAY_OUTPUT=lcd\n", "DISPLAY_OUTPUT", 0, "lcd&hdmi",
         "export DISPLAY_OUTPUT=\"lcd&hdmi\"\n"},
        {"a changed line keeps its blanks and comment", "  export TZ=UTC   # zone\n", "TZ", 0, "CET",
         "  export TZ=CET   # zone\n"},
        {"a value continued on the next line is never written", "export H=abc\\\npwn\n", "H", 0, "x",
         "export H=abc\\\npwn\n"},
        {"a value whose quote closes on a later line is never written", "export B=\"x\ny\"\n", "B", 0, "z",
         "export B=\"x\ny\"\n"},
        {"a line inside a here-document is never written", "cat >f <<EOF\nexport A=1\nEOF\n", "A", 0, "2",
         "cat >f <<EOF\nexport A=1\nEOF\n"},
        {"a value with '=' is written whole", "export A=b=c\n", "A", 0, "x=y", "export A=\"x=y\"\n"},
        {"an untouched value with '=' is not cut", "export A=b=c\nexport TZ=UTC\n", "TZ", 0, "CET",
         "export A=b=c\nexport TZ=CET\n"},
        {"CR LF line ends become LF", "export TZ=UTC\r\nexport A=1\r\n", "TZ", 0, "CET", "export TZ=CET\nexport A=1\n"},
        {"a last line without a line end gets one", "export A=1\nexport TZ=UTC", "A", 0, "2",
         "export A=2\nexport TZ=UTC\n"},
    };
    // Cases cover kept quotes, kept blanks and comments, double-quoting with \$ and \` escapes,
    // continued or here-document lines left as they are, CR LF turned to LF and a line end added
    // after the last line.
    for (const Case& c : cases) {
        std::string written = Edit(c.before, [&](std::vector<CVariable>& variables) {
            CVariable* v = Named(variables, c.name, c.nth);
            // ASSERT_TRUE inside the lambda returns only from the lambda, so the write still
            // happens and the comparison below names the case.
            ASSERT_TRUE(v) << c.what;
            v->SetValueFromVariant(std::string(c.value));
        });
        EXPECT_EQ(written, c.after) << c.what;
    }
}

// Rows that show one value (an "export NAME" and the assignment it exports) write it once;
// given two different values they write nothing and say so.
TEST_F(ScriptTest, RowsThatShowOneValueWriteItOnceOrNotAtAll)
{
    // values holds one entry per row of A in read order; an after of nullptr means WriteScript
    // must refuse.
    struct Case {
        const char* what;
        const char* before;
        std::vector<const char*> values; // for the rows of A in order; nullptr: left as read
        const char* after;               // nullptr: refused, the script as it was
    } cases[] = {
        {"the export edited", "export A=6\nexport A\n", {nullptr, "2"}, "export A=2\nexport A\n"},
        {"both edited alike", "export A=6\nexport A\nexport A\n", {"2", "2", nullptr}, "export A=2\nexport A\nexport A\n"},
        {"both edited otherwise", "export A=6\nexport A\n", {"2", "3"}, nullptr},
        {"two exports of one assignment", "A=6\nexport A\nexport A\n", {"2", "3"}, nullptr},
        {"a later assignment is a value of its own", "export A=6\nA=7\nexport A\n", {"2", "3"},
         "export A=2\nA=3\nexport A\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("one-value.sh", c.before);
        std::vector<CVariable> variables;
        ASSERT_EQ(map.ReadScript(path, variables), MAP_DONE) << map.errorText;
        // Every line that names A is a row, bare exports included, so "export A=6\nexport A\n"
        // gives two rows.
        ASSERT_EQ(variables.size(), c.values.size());
        for (size_t i = 0; i < c.values.size(); ++i)
            if (c.values[i])
                variables[i].SetValueFromVariant(std::string(c.values[i]));
        if (!c.after) {
            // A refusal returns MAP_CANNOT_OPEN, and the text counts lines from 1: both refused
            // cases set the value on their first line, "export A=6" or "A=6".
            EXPECT_EQ(map.WriteScript(path, variables), MAP_CANNOT_OPEN);
            EXPECT_EQ(map.errorText, "Two rows of A give the value set on line 1 two different values, \"2\" and "
                                     "\"3\"; nothing was written.\nFull Path: " + path);
            // A refusal writes nothing, not even the rows that agree.
            EXPECT_EQ(readFile(path), c.before);
            continue;
        }
        ASSERT_EQ(map.WriteScript(path, variables), MAP_DONE) << map.errorText;
        EXPECT_EQ(readFile(path), c.after);
        // Every row shows what its line now gives; nothing is left to write.
        std::vector<CVariable> reread;
        ASSERT_EQ(map.ReadScript(path, reread), MAP_DONE);
        // After a save every row holds what its line now gives: in "the export edited" row 0 was
        // left as read at "6" but must now read "2", and no row still counts as changed.
        for (size_t i = 0; i < reread.size(); ++i) {
            EXPECT_EQ(variables[i].textValue, reread[i].textValue) << i;
            EXPECT_FALSE(variables[i].ChangedSinceRead()) << i;
        }
    }
}

TEST_F(ScriptTest, ReportsAMissingOrUnreadableScript)
{
    // One default row, to show that failed reads leave the vector at size 1.
    std::vector<CVariable> variables(1);
    std::string missing = dir.file("none.sh");
    EXPECT_EQ(map.ReadScript(missing, variables), MAP_FILE_MISSING);
    EXPECT_EQ(map.errorText, "Source file doesn't exists.\nFull Path: " + missing);
    // A directory is reported as missing, as a file that does not exist is.
    EXPECT_EQ(map.ReadScript(dir.str(), variables), MAP_FILE_MISSING);
    EXPECT_EQ(map.ReadScript("/proc/self/mem", variables), MAP_CANNOT_OPEN);
    // rfind at 0 tests that errorText starts with this prefix; the system's error text that
    // follows varies.
    EXPECT_EQ(map.errorText.rfind("Cannot open a file:\n/proc/self/mem\nError description: ", 0), 0u);
    EXPECT_EQ(variables.size(), 1u); // untouched on failure

    EXPECT_EQ(map.WriteScript(missing, variables), MAP_FILE_MISSING);
    EXPECT_EQ(map.errorText, "Destination file doesn't exists.\nFull Path: " + missing);
    // WriteScript does not create a destination that is missing.
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(ScriptTest, RefusesToWriteByPositionIntoAFileChangedSinceItWasRead)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    // A line added on top moves every later line down one, so positions taken at the read no
    // longer match the file.
    std::string edited = "# a line added above everything\n" + original;
    testsupport::writeFile(script, edited);
    Named(variables, "IPADDR")->SetValueFromVariant(std::string("10.1.2.3"));
    EXPECT_EQ(map.WriteScript(script, variables), MAP_CANNOT_OPEN);
    EXPECT_EQ(map.errorText, "The file was changed since it was read; nothing was written.\nFull Path: " + script);
    // The file must keep the outside edit, untouched.
    EXPECT_EQ(readFile(script), edited);
}

TEST_F(ScriptTest, RefusesAValueWithALineBreak)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    Named(variables, "TZ")->SetValueFromVariant(std::string("UTC\nreboot"));
    // One valid change beside the bad one shows that the whole write is refused, not just the bad
    // row.
    Named(variables, "IPADDR")->SetValueFromVariant(std::string("10.1.2.3"));
    EXPECT_EQ(map.WriteScript(script, variables), MAP_CANNOT_OPEN);
    EXPECT_NE(map.errorText.find("line break"), std::string::npos);
    EXPECT_EQ(readFile(script), original);
}

TEST_F(ScriptTest, KeepsThePermissionsOfTheScript)
{
    ASSERT_EQ(::chmod(script.c_str(), 0750), 0);
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    Named(variables, "TZ")->SetValueFromVariant(std::string("CET"));
    ASSERT_EQ(map.WriteScript(script, variables), MAP_DONE);
    struct stat st {};
    ASSERT_EQ(::stat(script.c_str(), &st), 0);
    // 07777 keeps the permission bits along with setuid, setgid and sticky, so only the mode is
    // compared.
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(ScriptTest, SaveAsWritesTheChangesIntoTheCopyOnly)
{
    std::vector<CVariable> variables;
    ASSERT_EQ(map.ReadScript(script, variables), MAP_DONE);
    // The rows come from the original script, but they are written into a copy with the same
    // bytes.
    Named(variables, "HOSTNAME")->SetValueFromVariant(std::string("bench board 2"));

    std::string copy = dir.file("copy.sh");
    // CopyFileContents takes the destination first and the source second, and returns 1 on
    // success.
    ASSERT_EQ(CopyFileContents(copy, script), 1);
    ASSERT_EQ(map.WriteScript(copy, variables), MAP_DONE) << map.errorText;

    // Writing into the copy must leave the script the rows were read from unchanged.
    EXPECT_EQ(readFile(script), original);
    std::vector<CVariable> reread;
    ASSERT_EQ(map.ReadScript(copy, reread), MAP_DONE);
    EXPECT_EQ(Named(reread, "HOSTNAME")->textValue, "bench board 2");
}
