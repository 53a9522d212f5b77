// The source view on a real source document: the colouring its file's extension chooses
// (the assembler's keywords from the kit's table) fixed by the first coloured line, the lazy
// colouring after a keystroke, the context menu and its commands, Tab as blanks, the
// line/column pane, Go to Line, lines that keep CR or LF characters of their own, a chosen
// follow-up word, and the Properties dialog.
#include "ide/editor/SourceLineParsers.h"
#include "ide/editor/TextBlock.h"
#include "ide/editor/ui/CGotoDlg.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/KeywordTable.h"
#include "ide/settings/ProjectHost.h"
#include "ide/settings/ui/CPropertiesDlg.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace ide;

namespace {

using testsupport::TempDir;

class OptionsHost : public ProjectHost {
public:
    COptions* GetOptions() override { return &options; }
    CProject* GetCurrentProject() override { return project; }
    COptions options;
    CProject* project = nullptr;
};

// Counts the lines the view colours or walks.
class CountingSourceView : public CSourceView {
public:
    uint32_t ParseLine(uint32_t state, int line, std::vector<TEXTBLOCK>* blocks) override
    {
        ++parsed;
        return CSourceView::ParseLine(state, line, blocks);
    }
    int parsed = 0;
};

class SourceViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::qtApp();
        host.options.SetKeywordTable(
            KeywordTable::ReadFile((testsupport::sourceDir() / "kit/tables/SDCC 8051.tbl").string()));
        host.options.TabWidth = 4;
        SetProjectHost(&host);
    }
    void TearDown() override
    {
        views.clear();
        docs.clear();
        SetProjectHost(nullptr);
    }

    // A document of the file and a shown view on it, as the document template makes them.
    template <class View = CSourceView>
    View& Open(const std::string& name, const std::string& text)
    {
        return OpenPath<View>(dir.write(name, text));
    }
    template <class View = CSourceView>
    View& OpenPath(const std::string& path)
    {
        auto doc = std::make_unique<CSourceDoc>();
        EXPECT_TRUE(doc->OnOpenDocument(path));
        doc->SetPathName(path);
        auto view = std::make_unique<View>();
        View& v = *view;
        doc->AddView(view.get());
        v.resize(600, 400);
        v.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
        v.OnInitialUpdate();
        docs.push_back(std::move(doc));
        views.push_back(std::move(view));
        return v;
    }

    // The colour letter of every character of a line (T text, K keyword, C comment, N
    // number, S string, P preprocessor), as the view paints it.
    static std::string Colours(CSourceView& view, int line)
    {
        std::vector<TEXTBLOCK> blocks;
        view.ParseLine(0, line, &blocks);
        const size_t length = view.GetLineChars(line).size();
        std::string colours(length, 'T');
        for (size_t b = 0; b < blocks.size(); ++b) {
            const size_t to = b + 1 < blocks.size() ? static_cast<size_t>(blocks[b + 1].charPos) : length;
            for (size_t i = static_cast<size_t>(blocks[b].charPos); i < to && i < length; ++i)
                colours[i] = "??TTTTKCNTSP"[blocks[b].colorIndex];
        }
        return colours;
    }

    OptionsHost host;
    TempDir dir;
    std::vector<std::unique_ptr<CSourceDoc>> docs;
    std::vector<std::unique_ptr<CSourceView>> views;
};

TEST_F(SourceViewTest, ColoursByTheFileExtension)
{
    CSourceView& c = Open("main.c", "int x; // y\r\n");
    EXPECT_EQ(Colours(c, 0), "KKKTTTTCCCC");
    EXPECT_EQ(c.GetFileKind(), SOURCE_KIND_C);

    CSourceView& a = Open("led.ASM", "\tcpl\t0x90 ; toggle\r\n; note\r\n");
    EXPECT_EQ(Colours(a, 0), "TKKKTNNNNTTTTTTTTT");
    EXPECT_EQ(Colours(a, 1), "CCCCCC");
    EXPECT_EQ(a.GetFileKind(), SOURCE_KIND_ASM);

    CSourceView& t = Open("notes.txt", "int x; // y\r\n");
    EXPECT_EQ(Colours(t, 0), "TTTTTTTTTTT");
    EXPECT_EQ(t.GetCompletionDialect(), COMPLETION_NONE);
}

TEST_F(SourceViewTest, KeepsItsColouringAfterASaveUnderAnotherName)
{
    CSourceView& view = Open("a.c", "int x;\r\n");
    EXPECT_EQ(Colours(view, 0), "KKKTTT");
    const std::string other = dir.file("a.txt");
    ASSERT_TRUE(view.GetSourceDoc()->OnSaveDocument(other));
    view.GetSourceDoc()->SetPathName(other);
    EXPECT_EQ(Colours(view, 0), "KKKTTT");
}

TEST_F(SourceViewTest, AKeystrokeRecoloursOnlyFromItsLineToTheScreensEnd)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "int value" + std::to_string(i) + " = 1; /* note */\r\n";
    auto& view = Open<CountingSourceView>("big.c", text);
    view.GoToLine(10000);
    view.viewport()->repaint();
    view.parsed = 0;
    QTest::keyClicks(&view, "x");
    EXPECT_EQ(std::string(view.GetLineChars(10000)), "xint value10000 = 1; /* note */");
    view.viewport()->repaint();
    // The lines on screen, and nothing of the rest of the file.
    EXPECT_GT(view.parsed, 0);
    EXPECT_LE(view.parsed, 2 * view.GetScreenLines() + 2);
}

TEST_F(SourceViewTest, ContextMenuHasItsSevenEntriesAndRoutesThem)
{
    CSourceView& view = Open("a.c", "one\r\ntwo\r\n");
    const QList<QAction*> actions = view.GetContextMenu()->actions();
    std::vector<std::string> texts;
    for (QAction* a : actions)
        texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    // Each with a letter of its own and the key that does the same in the view.
    EXPECT_EQ(texts, (std::vector<std::string>{"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V", "Select &All\tCtrl+A",
                                               "-", "Toggle &Breakpoint\tF9", "P&roperties"}));
    actions[3]->trigger(); // Select All
    TextPoint start, end;
    view.GetSelection(start, end);
    EXPECT_EQ(start, (TextPoint{0, 0}));
    EXPECT_EQ(end, (TextPoint{0, 2}));
    // Toggle Breakpoint is the document's command.
    EXPECT_TRUE(view.RouteCommand(32878));
}

TEST_F(SourceViewTest, TabTypesBlanksToTheNextStopWhenAsked)
{
    host.options.ReplaceTabsWithSpaces = 1;
    CSourceView& view = Open("a.c", "abcde\r\n");
    view.SetCursorPos({5, 0});
    view.SetSelection({5, 0}, {5, 0});
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(std::string(view.GetLineChars(0)), "abcde   ");

    host.options.ReplaceTabsWithSpaces = 0;
    QTest::keyClick(&view, Qt::Key_Tab);
    EXPECT_EQ(std::string(view.GetLineChars(0)), "abcde   \t");
}

TEST_F(SourceViewTest, LineColumnPaneExpandsTabs)
{
    host.options.TabWidth = 8;
    CSourceView& view = Open("a.c", "\tx\r\n");
    view.SetCursorPos({1, 0});
    const platform::CommandUpdate update = view.UpdateCommand(109);
    EXPECT_EQ(update.text.value_or(""), "Ln 1, Col 9");
}

// Answers the next modal dialog with a line number.
void AnswerGotoDialog(const QString& number)
{
    QTimer::singleShot(0, [number] {
        auto* dialog = qobject_cast<CGotoDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->LineEdit()->setText(number);
        dialog->accept();
    });
}

TEST_F(SourceViewTest, GoToLineMovesTheCaretAndStopsAtTheLastLine)
{
    CSourceView& view = Open("a.c", "a\r\nb\r\nc\r\nd\r\ne");
    AnswerGotoDialog("3");
    view.ExecuteCommand(32796);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 2}));
    AnswerGotoDialog("10000");
    view.ExecuteCommand(32796);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 4}));
    AnswerGotoDialog("0");
    view.ExecuteCommand(32796);
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, 4}));
}

// Per cell of a row, '#' where something is drawn in the cell's middle and '.' where only
// the background shows.
std::string RowInk(CSourceView& view, int row, int cells)
{
    view.clearFocus(); // no caret over the cells
    view.viewport()->repaint();
    const QImage shot = view.viewport()->grab().toImage();
    const int cw = view.GetCharWidth(), lh = view.GetLineHeight();
    const QColor backgrounds[] = {view.GetColor(CLR_BACKGROUND), view.GetColor(CLR_BACKGROUND_END)};
    std::string ink;
    for (int cell = 0; cell < cells; ++cell) {
        const int left = CTextView::MARGIN_WIDTH + cell * cw;
        bool drawn = false;
        for (int x = left + cw / 4; x < left + cw - cw / 4 && !drawn; ++x)
            for (int y = row * lh; y < (row + 1) * lh && !drawn; ++y)
                drawn = std::find(std::begin(backgrounds), std::end(backgrounds), shot.pixelColor(x, y)) ==
                        std::end(backgrounds);
        ink += drawn ? '#' : '.';
    }
    return ink;
}

struct KeptLineEndCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // as loaded
    std::string saved;              // after K typed at the start of line 2 and M at the start of line 3
};
void PrintTo(const KeptLineEndCase& c, std::ostream* os) { *os << c.name; }

class SourceViewKeptLineEnds : public SourceViewTest, public ::testing::WithParamInterface<KeptLineEndCase> {
protected:
    void GoToLine(CSourceView& view, int number)
    {
        AnswerGotoDialog(QString::number(number));
        view.ExecuteCommand(32796);
    }
    // Each line of the view is its own row, from the top: every character of it, a CR or LF
    // it keeps among them, is drawn in its own cell, and the cells after it are empty.
    void ExpectOneRowPerLine(CSourceView& view)
    {
        ASSERT_EQ(view.GetTopLine(), 0);
        for (int line = 0; line < view.GetLineCount(); ++line) {
            const size_t length = view.GetLineChars(line).size();
            EXPECT_EQ(RowInk(view, line, static_cast<int>(length) + 2), std::string(length, '#') + "..")
                << "line " << line;
        }
    }
};

// Lines that keep a CR or LF of their own, as the file's line-end style leaves them: Ctrl+End
// and Go to Line count the lines as the rows on screen show them, and an edit on them saves
// the bytes the rows show, which read back as the same lines.
TEST_P(SourceViewKeptLineEnds, AreNumberedPaintedAndSavedAlike)
{
    const KeptLineEndCase& c = GetParam();
    CSourceView& view = Open("kept.c", c.bytes);
    std::vector<std::string> lines;
    for (int line = 0; line < view.GetLineCount(); ++line)
        lines.emplace_back(view.GetLineChars(line));
    ASSERT_EQ(lines, c.lines);

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    const std::string last = std::to_string(lines.size());
    EXPECT_EQ(view.UpdateCommand(109).text.value_or(""),
              "Ln " + last + ", Col " + std::to_string(lines.back().size() + 1));
    for (int number = 1; number <= static_cast<int>(lines.size()); ++number) {
        GoToLine(view, number);
        EXPECT_EQ(view.GetCursorPos(), (TextPoint{0, number - 1}));
        EXPECT_EQ(view.TextToClient(view.GetCursorPos()).y(), (number - 1) * view.GetLineHeight());
    }
    ExpectOneRowPerLine(view);

    GoToLine(view, 2);
    QTest::keyClicks(&view, "K");
    GoToLine(view, 3);
    QTest::keyClicks(&view, "M");
    ExpectOneRowPerLine(view);
    ASSERT_TRUE(docs.back()->DoFileSave());
    EXPECT_EQ(testsupport::readFile(docs.back()->GetPathName()), c.saved);

    std::vector<std::string> edited;
    for (int line = 0; line < view.GetLineCount(); ++line)
        edited.emplace_back(view.GetLineChars(line));
    CSourceView& reopened = OpenPath(docs.back()->GetPathName());
    std::vector<std::string> readBack;
    for (int line = 0; line < reopened.GetLineCount(); ++line)
        readBack.emplace_back(reopened.GetLineChars(line));
    EXPECT_EQ(readBack, edited);
}

const KeptLineEndCase kKeptLineEnds[] = {
    // The first line end decides the style: a CR that no LF follows makes the file MAC, and
    // the LF of the CR LF after it starts the next line.
    {"CrCrLfOnTheFirstLine", "x\r\r\ny\r\nz\r\n", {"x", "", "\ny", "\nz", "\n"}, "x\rK\rM\ny\r\nz\r\n"},
    {"CrCrLfInDos", "d\r\nx\r\r\ny\r\nz\r\n", {"d", "x\r\r\ny", "z", ""}, "d\r\nKx\r\r\ny\r\nMz\r\n"},
    {"LoneCrAndLfInDos", "a\r\nb\rc\r\n\nd\r\n", {"a", "b\rc", "\nd", ""}, "a\r\nKb\rc\r\nM\nd\r\n"},
    {"CrInUnix", "a\nb\rc\n\r\n", {"a", "b\rc", "\r", ""}, "a\nKb\rc\nM\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Files, SourceViewKeptLineEnds, ::testing::ValuesIn(kKeptLineEnds), testsupport::CaseName{});

TEST_F(SourceViewTest, AChosenWordGoesInAfterABlankAsOneUndoStep)
{
    CSourceView& view = Open("a.bas", "dim x as\r\nf(\r\n");
    view.SetCursorPos({8, 0});
    view.OnCompletionChosen("Byte");
    EXPECT_EQ(std::string(view.GetLineChars(0)), "dim x as Byte");
    EXPECT_EQ(view.GetCursorPos(), (TextPoint{13, 0}));
    view.SetCursorPos({2, 1});
    view.OnCompletionChosen("x");
    EXPECT_EQ(std::string(view.GetLineChars(1)), "f(x");
    view.ExecuteCommand(57643); // Undo
    EXPECT_EQ(std::string(view.GetLineChars(1)), "f(");

    view.GetBuffer()->SetReadOnly(true);
    view.OnCompletionChosen("y");
    EXPECT_EQ(std::string(view.GetLineChars(1)), "f(");
}

TEST_F(SourceViewTest, PropertiesShowThePathAndTheProjectItemsRelativePath)
{
    testsupport::copyKitExample("blinky", dir.path() / "my blinky");
    CProject project;
    ASSERT_EQ(project.Open(dir.file("my blinky/blinky.prj")), 0);
    host.project = &project;
    const std::string path = dir.file("my blinky/blinky.c");
    CSourceView& view = OpenPath(path);
    std::string absolute, relative;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPropertiesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        absolute = dialog->AbsolutePathEdit()->text().toStdString();
        relative = dialog->RelativePathEdit()->text().toStdString();
        dialog->accept();
    });
    view.GetContextMenu()->actions().back()->trigger();
    EXPECT_EQ(absolute, path);
    EXPECT_EQ(relative, "./blinky.c");
    host.project = nullptr;
}

} // namespace
