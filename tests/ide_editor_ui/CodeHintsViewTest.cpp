// The code hints of a real source view on a real file, typed with QTest: the hint window
// and the follow-up list by the project's toolkit and the option that switches them, where
// they open, the keys that close them or move into the list, choosing a word (one undo
// step), and the two windows on their own.
#include "ide/editor/HintPlacement.h"
#include "ide/editor/ui/CPopupList.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/editor/ui/CTooltipWnd.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ProjectHost.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ide;

namespace {

using testsupport::TempDir;

// Toolkit names that UseProject writes into the project file. The cases below show the BASCOM one
// with BASIC hints and follow-up lists, and the Dalvin one with C prototypes and no lists.
const char* const kBascom = "BASCOM 8051";
const char* const kDalvin = "Dalvin C 8051-8052";

// A ProjectHost that hands the views the test's own options and project, so a test can set
// ShowTooltips or the font before opening a view. The project stays null until UseProject is
// called with a toolkit, which is how a file without a project is tested.
class HintsHost : public ProjectHost {
public:
    COptions* GetOptions() override { return &options; }
    CProject* GetCurrentProject() override { return project.get(); }
    COptions options;
    std::unique_ptr<CProject> project;
};

class CodeHintsViewTest : public ::testing::Test {
protected:
    // The Qt application is made before any widget, and the host is installed before a view can
    // ask for options or a project.
    void SetUp() override
    {
        testsupport::qtApp();
        SetProjectHost(&host);
    }
    // The view is destroyed before the document it was added to, and both go before the host is
    // taken out again.
    void TearDown() override
    {
        view.reset();
        doc.reset();
        SetProjectHost(nullptr);
    }

    // The kit's blinky project, copied and given the toolkit; no toolkit: no project at all.
    void UseProject(const char* toolkit)
    {
        // A null toolkit leaves host.project null, so GetCurrentProject returns no project for the
        // file opened next.
        if (!toolkit)
            return;
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        const std::string path = dir.file("blinky/blinky.prj");
        std::string text = testsupport::readFile(path);
        const std::string key = "TOOLKIT NAME=";
        // The value runs from just after "TOOLKIT NAME=" up to the next carriage return, so the
        // whole old name is replaced by the new one, whatever either length is.
        const std::size_t at = text.find(key) + key.size();
        text.replace(at, text.find('\r', at) - at, toolkit);
        testsupport::writeFile(path, text);
        host.project = std::make_unique<CProject>();
        // As an ASSERT in a void helper, a failed Open only ends UseProject, and the test body
        // then runs on with whatever project was made.
        ASSERT_EQ(host.project->Open(path), 0);
    }

    // A source file of the project's folder in a shown, active view with the focus.
    CSourceView& Open(const std::string& name, const std::string& text, QSize size = {600, 400})
    {
        // The file is written inside the copied blinky folder, so it lies in the project's folder.
        const std::string path = dir.write("blinky/" + name, text);
        doc = std::make_unique<CSourceDoc>();
        EXPECT_TRUE(doc->OnOpenDocument(path));
        doc->SetPathName(path);
        view = std::make_unique<CSourceView>();
        doc->AddView(view.get());
        view->resize(size);
        view->show();
        // The view is made the active window, and the test waits for that before typing, because
        // later tests check that hints hide when another window takes the activation.
        view->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->OnInitialUpdate();
        view->setFocus();
        view->viewport()->repaint();
        return *view;
    }

    // Types at the end of the last line.
    void Type(const QString& text)
    {
        const int last = view->GetLineCount() - 1;
        const TextPoint end{static_cast<int>(view->GetLineChars(last).size()), last};
        view->SetCursorPos(end);
        view->SetSelection(end, end);
        // keyClicks sends one key event per character, so the hint window and the list react after
        // each character, as they would to a user typing.
        QTest::keyClicks(view.get(), text);
    }

    // A BASIC project's empty source with the text typed into it.
    CSourceView& TypeInBasic(const char* typed)
    {
        UseProject(kBascom);
        CSourceView& v = Open("main.bas", "\r\n");
        Type(typed);
        return v;
    }

    // Both windows belong to the view and are dereferenced here, so they must exist once Open has
    // run.
    CTooltipWnd& Tip() { return *view->GetTooltipWnd(); }
    CPopupList& List() { return *view->GetPopupList(); }

    // Reads the rows the list widget shows, not GetEntries(). The PopupList test shows that Hide
    // clears the rows but keeps the entries.
    std::vector<std::string> ListedTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < List().count(); ++i)
            texts.push_back(List().item(i)->text().toStdString());
        return texts;
    }

    std::string LastLine() { return std::string(view->GetLineChars(view->GetLineCount() - 1)); }

    HintsHost host;
    TempDir dir;
    std::unique_ptr<CSourceDoc> doc;
    std::unique_ptr<CSourceView> view;
};

// One typing scenario. hint holds the exact tooltip text expected, and nullopt means the tooltip
// must be hidden.
struct TypingCase {
    const char* name;
    const char* toolkit; // nullptr: a file without a project
    int showTooltips;
    const char* file;
    const char* typed;
    std::optional<std::string> hint;
    std::size_t listed; // entries of the follow-up list, 0: hidden
};

class TypingShows : public CodeHintsViewTest, public ::testing::WithParamInterface<TypingCase> {};

// ShowTooltips is set after the project is loaded and before the view opens. Each case checks the
// visibility of both windows and, where one is expected, the tooltip text or the row count.
TEST_P(TypingShows, TheHintAndListOfTheProjectsToolkit)
{
    const TypingCase& c = GetParam();
    UseProject(c.toolkit);
    host.options.ShowTooltips = c.showTooltips;
    Open(c.file, "\r\n");
    Type(c.typed);
    EXPECT_EQ(Tip().isVisible(), c.hint.has_value());
    if (c.hint) {
        EXPECT_EQ(Tip().GetText(), *c.hint);
    }
    EXPECT_EQ(List().isVisible(), c.listed != 0);
    EXPECT_EQ(static_cast<std::size_t>(List().count()), c.listed);
}

// Some pairs show the rules: "dim " keeps the hint but "dim x" hides it, and "dim x as" lists 15
// words while "dim x as B" hides the list. "swap" in main.c lists 37 words under BASCOM, so the
// toolkit decides and not the extension. Under Dalvin an opening parenthesis ends the hint. The
// SDCC toolkit, no project, and ShowTooltips 0 each show neither window.
INSTANTIATE_TEST_SUITE_P(
    Projects, TypingShows,
    ::testing::Values(
        TypingCase{"basic word in capitals", kBascom, 1, "main.bas", "IF", "condition THEN statement [ELSE statement]", 0},
        TypingCase{"a blank keeps the hint", kBascom, 1, "main.bas", "dim ",
                   "var AS [XRAM/ERAM] Byte/Integer/Long/Word/Single/String *XX", 0},
        TypingCase{"the next word hides it", kBascom, 1, "main.bas", "dim x", std::nullopt, 0},
        TypingCase{"basic follow up word", kBascom, 1, "main.bas", "dim x as", std::nullopt, 15},
        TypingCase{"basic word with its parenthesis", kBascom, 1, "main.bas", "x = Abs(", std::nullopt, 28},
        TypingCase{"the word typed on hides the list", kBascom, 1, "main.bas", "dim x as B", std::nullopt, 0},
        TypingCase{"basic toolkit decides not the extension", kBascom, 1, "main.c", "swap", std::nullopt, 37},
        TypingCase{"c prototype", kDalvin, 1, "main.c", "n = strlen", "int strlen(char *string)", 0},
        TypingCase{"c word in another case", kDalvin, 1, "main.c", "If", std::nullopt, 0},
        TypingCase{"c parenthesis ends the hint", kDalvin, 1, "main.c", "n = strlen(", std::nullopt, 0},
        TypingCase{"c has no follow up list", kDalvin, 1, "main.c", "dim x as", std::nullopt, 0},
        TypingCase{"sdcc toolkit has no hints", "SDCC 8051", 1, "main.c", "while", std::nullopt, 0},
        TypingCase{"file without a project", nullptr, 1, "main.bas", "if", std::nullopt, 0},
        TypingCase{"hints switched off", kBascom, 0, "main.bas", "dim x as", std::nullopt, 0}),
    testsupport::CaseName());

TEST_F(CodeHintsViewTest, ChoosingFromTheListInsertsTheWordAsOneUndoStep)
{
    UseProject(kBascom);
    CSourceView& v = Open("main.bas", "' blinks the led\r\n");
    Type("dim");
    EXPECT_TRUE(Tip().isVisible());
    // Typing goes on from the hint for "dim", and " led as" replaces the hint with the list.
    QTest::keyClicks(&v, " led as");
    ASSERT_TRUE(List().isVisible());
    EXPECT_FALSE(Tip().isVisible());
    const std::vector<std::string> listed = ListedTexts();
    ASSERT_EQ(listed.size(), 15u);
    EXPECT_EQ(listed[0], "Bit");
    EXPECT_EQ(listed[1], "Byte");
    // Entry 7 repeats entry 0, so the list keeps duplicate words instead of merging them.
    EXPECT_EQ(listed[7], "Bit");
    // Saves a picture of the view with the open list into the build's binary folder, and checks
    // that saving worked.
    EXPECT_TRUE(v.grab().save(QString::fromStdString((testsupport::binaryDir() / "ide-code-hints-list.png").string()),
                              "PNG"));

    // Down goes into the list (the caret stays), with the first entry selected.
    const TextPoint caret = v.GetCursorPos();
    // Down in the view moves the focus into the list and selects row 0. The view's caret is not
    // moved by this.
    QTest::keyClick(&v, Qt::Key_Down);
    EXPECT_TRUE(List().hasFocus());
    EXPECT_EQ(List().currentRow(), 0);
    EXPECT_EQ(v.GetCursorPos(), caret);
    QTest::keyClick(&List(), Qt::Key_Down);
    EXPECT_EQ(List().currentRow(), 1);
    // Return chooses row 1, "Byte", and hides the list. The processEvents that follows lets the
    // insertion reach the text before the line is read.
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_FALSE(List().isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(LastLine(), "dim led as Byte");
    EXPECT_EQ(v.GetCursorPos(), (TextPoint{15, 1}));
    EXPECT_TRUE(v.hasFocus());

    // Typing goes on in the view; the first Undo takes back what was typed after, the
    // next one the chosen word whole.
    QTest::keyClicks(&v, " ");
    // The first Undo removes only the blank typed after choosing. The second removes " Byte" with
    // its blank in one step.
    v.ExecuteCommand(cmd::EDIT_UNDO);
    EXPECT_EQ(LastLine(), "dim led as Byte");
    v.ExecuteCommand(cmd::EDIT_UNDO);
    EXPECT_EQ(LastLine(), "dim led as");
}

// Space also chooses the selected row, as Return does. A single click then a double click on row 1
// chooses "Right" with the mouse.
TEST_F(CodeHintsViewTest, SpaceOrADoubleClickInTheListChooses)
{
    CSourceView& v = TypeInBasic("priority");
    QTest::keyClick(&v, Qt::Key_Down);
    QTest::keyClick(&List(), Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(LastLine(), "priority Set");

    Type(" shiftlcd");
    ASSERT_TRUE(List().isVisible());
    QListWidgetItem* right = List().item(1);
    const QPoint at = List().visualItemRect(right).center();
    // The single click makes row 1 current before the double click chooses it.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_FALSE(List().isVisible());
    EXPECT_EQ(LastLine(), "priority Set shiftlcd Right");
}

TEST_F(CodeHintsViewTest, NothingIsChosenWithoutASelection)
{
    TypeInBasic("display");
    // ChooseCurrent with no row selected must emit no Chosen signal and must leave the list open
    // with the text unchanged.
    QSignalSpy chosen(&List(), &CPopupList::Chosen);
    List().ChooseCurrent();
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_TRUE(List().isVisible());
    EXPECT_EQ(LastLine(), "display");
}

// Up, like Down, moves the focus into the list. Escape there hides the list, clears its rows, and
// gives the focus back so typing continues in the view.
TEST_F(CodeHintsViewTest, EscapeInTheListHidesItAndTheViewTypesOn)
{
    CSourceView& v = TypeInBasic("cursor");
    QTest::keyClick(&v, Qt::Key_Up);
    ASSERT_TRUE(List().hasFocus());
    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_FALSE(List().isVisible());
    EXPECT_EQ(List().count(), 0);
    EXPECT_TRUE(v.hasFocus());
    QTest::keyClicks(&v, " off");
    EXPECT_EQ(LastLine(), "cursor off");
}

struct KeyCase {
    const char* name;
    const char* toolkit;
    const char* typed; // a word with a hint or a list
    Qt::Key key;
    bool tipAfter, listAfter;
};

class KeyInTheView : public CodeHintsViewTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyInTheView, ClosesWhatItsDialectSays)
{
    const KeyCase& c = GetParam();
    UseProject(c.toolkit);
    CSourceView& v = Open("main.bas", "first\r\n");
    Type(c.typed);
    ASSERT_TRUE(Tip().isVisible() || List().isVisible());
    QTest::keyClick(&v, c.key);
    EXPECT_EQ(Tip().isVisible(), c.tipAfter);
    EXPECT_EQ(List().isVisible(), c.listAfter);
    EXPECT_TRUE(v.hasFocus());
}

// In BASIC, "exit" opens a list and "next" shows a hint. Home is the only key listed that keeps
// the list, and in C, Return is the only key listed that keeps the hint.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyInTheView,
    ::testing::Values(KeyCase{"basic left closes the list", kBascom, "exit", Qt::Key_Left, false, false},
                      KeyCase{"basic right closes the list", kBascom, "exit", Qt::Key_Right, false, false},
                      KeyCase{"basic delete closes the list", kBascom, "exit", Qt::Key_Delete, false, false},
                      KeyCase{"basic escape closes the list", kBascom, "exit", Qt::Key_Escape, false, false},
                      KeyCase{"basic home keeps the list", kBascom, "exit", Qt::Key_Home, false, true},
                      KeyCase{"basic backspace closes the hint", kBascom, "next", Qt::Key_Backspace, false, false},
                      KeyCase{"basic enter closes the hint", kBascom, "next", Qt::Key_Return, false, false},
                      KeyCase{"basic escape closes the hint", kBascom, "next", Qt::Key_Escape, false, false},
                      KeyCase{"basic page up closes the hint", kBascom, "next", Qt::Key_PageUp, false, false},
                      KeyCase{"c enter keeps the hint", kDalvin, "goto", Qt::Key_Return, true, false},
                      KeyCase{"c left closes the hint", kDalvin, "goto", Qt::Key_Left, false, false},
                      KeyCase{"c escape closes the hint", kDalvin, "goto", Qt::Key_Escape, false, false}),
    testsupport::CaseName());

TEST_F(CodeHintsViewTest, AClickOrTheFocusGoingElsewhereHidesBoth)
{
    CSourceView& v = TypeInBasic("stop");
    ASSERT_TRUE(List().isVisible());
    // A left click in the text area hides the open list.
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(List().isVisible());

    Type(" lcd");
    ASSERT_TRUE(Tip().isVisible());
    // Should the click open the context menu, it is closed again.
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    QTest::mouseClick(v.viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Tip().isVisible());

    // The focus going into the list keeps it; going to another window hides it, and the hint.
    Type(" on");
    // The list keeps showing while the focus moves into it. Escape gives the focus back, and
    // typing " on" again reopens the list for the next check.
    QTest::keyClick(&v, Qt::Key_Down);
    EXPECT_TRUE(List().hasFocus());
    EXPECT_TRUE(List().isVisible());
    QTest::keyClick(&List(), Qt::Key_Escape);
    ASSERT_TRUE(v.hasFocus());
    Type(" on");
    ASSERT_TRUE(List().isVisible());
    // A second top-level window takes the activation away from the view. The list must hide when
    // that happens, and later the hint must hide too.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(List().isVisible());

    // The view has to be active and focused again before " call" is typed, or the keys would not
    // produce the hint.
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    v.setFocus();
    Type(" call");
    ASSERT_TRUE(Tip().isVisible());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(Tip().isVisible());
}

TEST_F(CodeHintsViewTest, HintStandsAboveTheCaretLineOrBelowTheTopLine)
{
    UseProject(kDalvin);
    CSourceView& v = Open("main.c", "int main(void)\r\n{\r\n");
    const int lineHeight = v.GetLineHeight();
    Type("    goto");
    QPoint caret = v.TextToClient(v.GetCursorPos());
    ASSERT_TRUE(Tip().isVisible());
    // The tooltip stands 2 pixels left of the caret. This matches CTooltipWnd::Show, which places
    // the window 2 pixels up and left of the point it is given.
    EXPECT_EQ(Tip().x(), caret.x() - 2);
    // Above the caret line, the text point is one line height plus a 2-pixel gap above the caret's
    // y. The last 2 is the tooltip's own shift up.
    EXPECT_EQ(Tip().y(), caret.y() - lineHeight - 2 - 2);
    // The window is 2 pixels taller than the font at both top and bottom.
    EXPECT_EQ(Tip().height(), QFontMetrics(v.GetFont()).height() + 4);

    // On the first line on screen it goes below.
    v.SetCursorPos({0, 0});
    v.SetSelection({0, 0}, {0, 0});
    QTest::keyClicks(&v, "do");
    caret = v.TextToClient(v.GetCursorPos());
    EXPECT_EQ(Tip().y(), caret.y() + lineHeight + 2 - 2);
}

TEST_F(CodeHintsViewTest, AHintWiderThanTheViewEndsInsideItsRightEdge)
{
    UseProject(kDalvin);
    CSourceView& v = Open("main.c", "\r\n", {160, 200});
    Type("_move_");
    ASSERT_TRUE(Tip().isVisible());
    // The viewport's width is used, not the view's 160, because the hint is kept inside the text
    // area.
    const int width = v.viewport()->width();
    const int caretX = v.TextToClient(v.GetCursorPos()).x();
    const int textWidth =
        QFontMetrics(v.GetFont()).size(Qt::TextSingleLine, QString::fromStdString(Tip().GetText())).width();
    // Checks that the hint could not stand at the caret without passing the right edge, so the
    // pulled-in position below is really exercised.
    ASSERT_GT(caretX + textWidth + kHintRightGap, width);
    // The text ends 24 pixels inside the edge; its frame reaches 2 pixels further.
    EXPECT_EQ(Tip().geometry().right() + 1, width - kHintRightGap + 2);
    // Worked from the right end: the text starts textWidth before its end, and the window starts 2
    // more pixels to the left.
    EXPECT_EQ(Tip().x(), width - kHintRightGap - textWidth - 2);
}

TEST_F(CodeHintsViewTest, ListOpensAboveACaretLineNearTheBottom)
{
    UseProject(kBascom);
    std::string text;
    // Sixty lines make the file longer than the screen, so the last screen line lies near the
    // viewport's bottom.
    for (int i = 0; i < 60; ++i)
        text += "' line\r\n";
    CSourceView& v = Open("main.bas", text);
    const int bottom = v.GetScreenLines() - 1;
    v.SetCursorPos({0, bottom});
    v.SetSelection({0, bottom}, {0, bottom});
    QTest::keyClicks(&v, "start");
    const QPoint caret = v.TextToClient(v.GetCursorPos());
    ASSERT_TRUE(List().isVisible());
    // Checks that a list opened below this caret would pass the viewport's bottom, which is what
    // forces the list to open above.
    ASSERT_LT(v.viewport()->height(), caret.y() + kPopupListHeight);
    // Above, the list's bottom stands 2 pixels over the caret's y. Unlike the hint, its x is the
    // caret's x with no shift.
    EXPECT_EQ(List().y(), caret.y() - kPopupListHeight - 2);
    EXPECT_EQ(List().height(), kPopupListHeight);
    EXPECT_EQ(List().x(), caret.x());

    v.SetCursorPos({0, 0});
    v.SetSelection({0, 0}, {0, 0});
    QTest::keyClicks(&v, "start");
    // On the first line the list opens below it, one line height plus 2 from the top, while that
    // line's top is at y 0.
    EXPECT_EQ(List().y(), v.GetLineHeight() + 2);
}

TEST_F(CodeHintsViewTest, BothWindowsTakeTheViewsFont)
{
    UseProject(kBascom);
    // The font is set in the options before Open, so the view and both of its windows are made
    // with it.
    host.options.Font.height = -21;
    CSourceView& v = Open("main.bas", "\r\n");
    EXPECT_EQ(List().font(), v.GetFont());
    EXPECT_EQ(Tip().GetFont(), v.GetFont());
}

TEST(PopupList, ShowsOnlyItsEntriesAsWideAsTheWidestPlusTwenty)
{
    testsupport::qtApp();
    QWidget parent;
    parent.resize(1000, 300);
    CPopupList list(&parent);
    QFont font = list.font();
    font.setPointSize(30);
    list.SetFont(font);
    list.GetEntries() = {"a", "b", "c"};
    list.ShowAt(10, 20);
    // Three one-letter entries are narrower than the minimum width, so the minimum is used.
    EXPECT_EQ(list.width(), kPopupListMinWidth);
    const std::string longWord = "a rather long entry of the list";
    // GetEntries returns the list's own entries, which can be written. ShowAt rebuilds the rows
    // from them.
    list.GetEntries() = {"x", longWord};
    list.ShowAt(10, 20);
    EXPECT_EQ(list.count(), 2);
    const int widest = QFontMetrics(font).horizontalAdvance(QString::fromStdString(longWord));
    // The width is the widest entry's advance in the set font plus 20, but never less than the
    // minimum. The height is always kPopupListHeight, and the list stands at the given point.
    EXPECT_EQ(list.width(), std::max(kPopupListMinWidth, widest + 20));
    EXPECT_EQ(list.geometry(), QRect(10, 20, list.width(), kPopupListHeight));
    // Hide clears the shown rows, but the entries stay for the next ShowAt.
    list.Hide();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.GetEntries().size(), 2u);
}

TEST(TooltipWnd, DrawsItsFrameAndGroundAroundTheText)
{
    testsupport::qtApp();
    QWidget parent;
    parent.resize(2000, 100);
    CTooltipWnd tip(&parent);
    tip.SetFont(parent.font());
    parent.show();
    tip.Show(50, 30, "int max(int value1, int value2)");
    // Asked for 50, 30, the window stands at 48, 28, 2 pixels up and left, the same shift seen in
    // the placement tests.
    EXPECT_EQ(tip.pos(), QPoint(48, 28));
    const QImage image = tip.grab().toImage();
    // Both corners have the frame colour and pixel 1, 1 has the background, so the frame is one
    // pixel wide with the ground just inside it.
    EXPECT_EQ(image.pixelColor(0, 0), CTooltipWnd::FrameColor());
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), CTooltipWnd::FrameColor());
    EXPECT_EQ(image.pixelColor(1, 1), CTooltipWnd::BackgroundColor());
    tip.Hide();
    EXPECT_FALSE(tip.isVisible());
}

} // namespace
