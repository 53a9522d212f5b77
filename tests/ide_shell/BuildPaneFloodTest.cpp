// A tool that floods the Build pane, on the real frame: blinky with a pre-build step that
// writes 30,000 lines, every 1,000th a warning on a line of blinky.c. F7 builds blinky.hex as
// before, and the pane holds the step's first and last lines, every warning, a line for each
// run of lines left out between them, and the build's own lines after them; F4 walks the
// warnings in order.
#include "ide/build/BuildOutputText.h"
#include "ide/shell/output/CBuildOutput.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_debugger/SdccTestProgram.h"
#include "tests/ide_shell/IdeFrameTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ide;

namespace fs = std::filesystem;

namespace {

constexpr int kFloodLines = 30000;
constexpr int kWarningEvery = 1000;

class BuildPaneFloodTest : public IdeFrameTest {
protected:
    void SetUp() override
    {
        if (std::string missing = sdcctest::MissingSdccToolkit(); !missing.empty())
            GTEST_SKIP() << missing;
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        testsupport::writeFile(dir.file("blinky/flood.sh"),
                               "awk 'BEGIN { for (i = 0; i < " + std::to_string(kFloodLines) +
                                   "; i++) if (i % 1000 == 999) print \"blinky.c:\" int(i / 1000) + 1 "
                                   "\": warning 85: flood\"; else print \"line \" i }'\n");
        const std::string project = dir.file("blinky/blinky.prj");
        std::string text = testsupport::readFile(project);
        const std::string key = "PREBUILD COMMAND=";
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        text.insert(at + key.size(), "sh flood.sh");
        testsupport::writeFile(project, text);
        StartFrame({project}, {1000, 700});
    }

    CBuildOutput& pane() { return *frame().GetBuildOutput(); }
    int rowOf(const std::string& text)
    {
        for (int row = 0; row < pane().RowCount(); ++row)
            if (pane().RowText(row) == text)
                return row;
        return -1;
    }
};

TEST_F(BuildPaneFloodTest, KeepsTheStartTheEndAndEveryWarning)
{
    press(Qt::Key_F7);
    ASSERT_TRUE(fs::exists(dir.file("blinky/blinky.hex")));

    const int first = rowOf("line 0");
    const int last = rowOf("line " + std::to_string(kFloodLines - 2));
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    // The step's rows (its last line is a warning): the first and the last ones kept, and
    // between them every warning, each after a row for the run of plain lines left out
    // before it.
    const int warnings = kFloodLines / kWarningEvery;
    const int between = (kFloodLines - int(kKeptFirstRows) - int(kKeptLastRows)) / kWarningEvery;
    EXPECT_EQ(last - first + 2, int(kKeptFirstRows + kKeptLastRows) + 2 * between) << "rows of the step";
    int located = 0, leftOut = 0;
    for (int row = first; row <= last + 1; ++row) {
        if (const OutputLocation* record = pane().RowRecord(row)) {
            ++located;
            EXPECT_EQ(record->file, "blinky.c") << pane().RowText(row);
            EXPECT_EQ(record->line, located) << pane().RowText(row);
        }
        leftOut += pane().RowText(row) == LeftOutRowsText(kWarningEvery - 1);
    }
    EXPECT_EQ(located, warnings);
    EXPECT_EQ(leftOut, between);
    // The build went on after the step, and its lines follow.
    EXPECT_GT(rowOf("Generating 'blinky.hex'..."), last);

    // F4 opens the warnings one after the other, those between the kept lines too, from the
    // one the build went to (when the option says so) round to it again.
    const int current = pane().CurrentIndex();
    int expected = current >= 0 ? pane().RowRecord(current)->line % warnings + 1 : 1;
    for (int n = 0; n < warnings; ++n) {
        press(Qt::Key_F4);
        ASSERT_GE(pane().CurrentIndex(), 0);
        EXPECT_EQ(pane().RowRecord(pane().CurrentIndex())->line, expected);
        expected = expected % warnings + 1;
    }
}

} // namespace
