// Find in Files on the real frame, as a user meets it: Edit > Find in Files opens the dialog
// with the remembered choices, the histories and the selection of the active source view; a
// text typed into a box with a history is searched for as typed; Find lists the hits of a tree
// (nested folders, a folder link back up, hidden files, a large binary file) in the chosen pane
// with the summary; a double click and F4 open the files at their lines; a hit on a line far
// wider than a row costs the pane one short row; closing the frame in the middle of a long
// search stops it and leaves nothing queued.
#include "ide/editor/LineFlags.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/find/CFindInFiles.h"
#include "ide/shell/find/CFindInFilesDlg.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/output/COutputListView.h"
#include "ide/shell/find/FindInFilesText.h"
#include "ide/settings/CRecentProjectList.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "ide/shell/core/IdeMessages.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/PasteText.h"
#include "tests/platform_ui/WhenShown.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>

using namespace ide;

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Find In Files";

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

class FindInFilesFrameTest : public KitHivesTest {
protected:
    FindInFilesFrameTest()
    {
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
        tree = dir.file("tree");
        dir.write("tree/main.c", "#include \"util.h\"\nint main(void)\n{\n    return Foo();\n}\n");
        dir.write("tree/util.h", "int foo(void);\n");
        dir.write("tree/.hidden.c", "foo\n");
        dir.write("tree/lib/util.c", "int foo(void)\n{\n    return 1; /* FOO */\n}\n");
        dir.write("tree/lib/.cache/x.h", "foo\n");
        dir.write("tree/lib/deep/er/last.c", "\n\n\nfoo\n");
        fs::create_directory_symlink(tree, fs::path(tree) / "lib" / "back");
        std::string binary(16u << 20, '\x01');
        binary.replace(binary.size() / 2, 6, "\nfoo\n\0", 6);
        dir.write("tree/lib/image.h", binary);
        app = std::make_unique<CIdeApp>((testsupport::binaryDir() / "bin").string());
        EXPECT_TRUE(app->InitInstance({dir.file("blinky/blinky.prj")}));
        window = std::make_unique<IdeMainWindow>(*app);
        EXPECT_TRUE(window->Create());
        frame().showNormal();
        frame().resize(1200, 800);
        frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }
    ~FindInFilesFrameTest() override
    {
        if (window) {
            frame().close();
            window.reset();
        }
        app->ExitInstance();
    }
    CMainFrame& frame() { return window->Frame(); }
    const platform::Profile& profile() { return *app->GetProfile(); }
    // Edit > Find in Files, the handler working the dialog.
    void findInFiles(std::function<void(CFindInFilesDlg&)> handler)
    {
        testsupport::whenShown<CFindInFilesDlg>(std::move(handler));
        frame().Router().updateAll();
        frame().Router().action(cmd::FIND_IN_FILES)->trigger();
        settle();
    }
    // Fills the dialog in and presses Find.
    static void fill(CFindInFilesDlg& d, const QString& text, const QString& location, const QString& types,
                     bool subfolders, bool pane2 = false)
    {
        d.FindWhat()->setEditText(text);
        d.Location()->setEditText(location);
        d.FileTypes()->setEditText(types);
        d.findChild<QCheckBox*>(QStringLiteral("1096"))->setChecked(subfolders);
        d.findChild<QCheckBox*>(QStringLiteral("1111"))->setChecked(pane2);
        QTest::mouseClick(d.FindButton(), Qt::LeftButton);
    }
    // Pumps until the pane's last row is the search's summary.
    QStringList waitForSummary(int pane)
    {
        COutputListView* view = frame().GetOutputView(pane);
        auto done = [&] {
            if (!app->GetFindInFiles() || app->GetFindInFiles()->IsRunning() || view->RowCount() == 0)
                return false;
            const std::string& last = view->RowText(view->RowCount() - 1);
            return last.find("occurrence(s) have been found.") != std::string::npos ||
                   last.starts_with("Cannot find the string");
        };
        platform::UiMessagePump::pumpUntil(done);
        QStringList rows;
        for (int i = 0; i < view->RowCount(); ++i)
            rows << QString::fromStdString(view->RowText(i));
        return rows;
    }
    CSourceDoc* activeDoc()
    {
        QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
        auto* view = sub ? dynamic_cast<CSourceView*>(sub->widget()) : nullptr;
        return view ? view->GetSourceDoc() : nullptr;
    }

    QApplication& qt = testsupport::qtApp();
    std::string tree;
    std::unique_ptr<CIdeApp> app;
    std::unique_ptr<IdeMainWindow> window;
};

TEST_F(FindInFilesFrameTest, TheDialogStartsWithTheRememberedChoicesAndTheSelection)
{
    profile().writeString(kSection, "File Types", "c source");
    profile().writeInt(kSection, "Match Case", 1);
    profile().writeInt(kSection, "Look In Subfolders", 1);
    app->GetRecentSearchFolders()->Add("/elsewhere");
    app->GetOptions()->AddFindHistory("older");
    app->GetOptions()->AddFindHistory("newest");
    // A word selected on one line of the active source becomes the text to find.
    auto* doc = dynamic_cast<CSourceDoc*>(app->GetDocManager()->OpenDocumentFile(dir.file("blinky/delay.c")));
    ASSERT_NE(doc, nullptr);
    const CTextBuffer& buffer = doc->GetTextBuffer();
    int line = 0;
    while (line < buffer.GetLineCount() && buffer.GetLineLength(line) < 4)
        ++line;
    ASSERT_LT(line, buffer.GetLineCount());
    const std::string word(buffer.GetLineText(line), 4);
    doc->GetView()->SetSelection({0, line}, {4, line});
    settle();

    const QString projectFolder = QString::fromStdString(dir.file("blinky"));
    bool seen = false;
    findInFiles([&](CFindInFilesDlg& d) {
        seen = true;
        EXPECT_EQ(items(d.FileTypes()),
                  (QStringList{"All Files ( *.* )", "Assembler Files ( *.asm, *.inc, *.s )", "BASIC Files ( *.bas )",
                               "C Header Files ( *.h )", "C Source Files ( *.c )", "C++ Source Files ( *.cpp )",
                               "C/C++ Files ( *.c, *.cpp, *.cxx, *.h, *.hpp )", "Text Files ( *.txt )"}));
        EXPECT_EQ(d.FileTypes()->currentIndex(), 4);
        EXPECT_EQ(d.FileTypes()->currentText(), "c source");
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("8604"))->isChecked());
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("1096"))->isChecked());
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("8603"))->isChecked());
        EXPECT_FALSE(d.findChild<QCheckBox*>(QStringLiteral("1111"))->isChecked());
        EXPECT_EQ(items(d.FindWhat()), (QStringList{"newest", "older"}));
        EXPECT_EQ(d.FindWhat()->currentText(), QString::fromStdString(word));
        // A project was opened since the last search: its folder is the place to look.
        EXPECT_EQ(items(d.Location()), (QStringList{"/elsewhere", projectFolder}));
        EXPECT_EQ(d.Location()->currentText(), projectFolder);
        EXPECT_TRUE(d.FindWhat()->hasFocus() || d.FindWhat()->lineEdit()->hasFocus());
        d.reject();
    });
    EXPECT_TRUE(seen);

    // Without a selection the newest history entry is the text; an empty text finds nothing.
    doc->GetView()->SetSelection({0, line}, {0, line});
    seen = false;
    findInFiles([&](CFindInFilesDlg& d) {
        seen = true;
        EXPECT_EQ(d.FindWhat()->currentText(), "newest");
        d.FindWhat()->setEditText(QString());
        EXPECT_FALSE(d.FindButton()->isEnabled());
        d.reject();
    });
    EXPECT_TRUE(seen);
}

TEST_F(FindInFilesFrameTest, FindListsTheHitsOfATreeAndADoubleClickOpensAHitAtItsLine)
{
    ASSERT_TRUE(frame().menuBar()->actions().at(1)->menu()->actions().contains(frame().Router().action(cmd::FIND_IN_FILES)));
    findInFiles([&](CFindInFilesDlg& d) {
        fill(d, "Foo", QString::fromStdString(tree), "C Files ( *.c, *.h )", true);
    });
    const QString t = QString::fromStdString(tree);
    const QStringList expected = {
        "Searching for 'Foo'",
        t + "/main.c(4) :     return Foo();",
        t + "/util.h(1) : int foo(void);",
        t + "/lib/util.c(1) : int foo(void)",
        t + "/lib/util.c(3) :     return 1; /* FOO */",
        t + "/lib/image.h(2) : foo",
        t + "/lib/.cache/x.h(1) : foo",
        t + "/lib/deep/er/last.c(4) : foo",
        "7 occurrence(s) have been found.",
    };
    EXPECT_EQ(waitForSummary(IDE_PANE_FIND1), expected);
    EXPECT_EQ(frame().GetOutputTab()->ActivePane(), IDE_PANE_FIND1);

    // The choices are remembered for the next search.
    EXPECT_EQ(profile().getString(kSection, "Search Key"), "Foo");
    EXPECT_EQ(profile().getString(kSection, "File Types"), "C Files ( *.c, *.h )");
    EXPECT_EQ(profile().getInt(kSection, "Look In Subfolders", 0), 1);
    EXPECT_EQ(app->GetRecentSearchFolders()->Entries().front(), tree);
    EXPECT_EQ(app->GetOptions()->findHistory.front(), "Foo");

    // A double click on the second hit of lib/util.c opens it with the line marked.
    COutputListView* view = frame().GetOutputView(IDE_PANE_FIND1);
    view->EnsureVisible(4);
    QCoreApplication::processEvents();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->RowRect(4).center());
    settle();
    CSourceDoc* doc = activeDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), tree + "/lib/util.c");
    EXPECT_EQ(doc->GetTextBuffer().FindLineWithFlag(LINEFLAG_ERROR), 2);
    EXPECT_EQ(doc->GetView()->GetCursorPos().y, 2);

    // Shift+F4 and F4 walk the hits: back to the first line of the same file, and forth.
    // (The offscreen platform gives the activation back to the frame only when asked.)
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    frame().Router().updateAll();
    QTest::keyClick(&frame(), Qt::Key_F4, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(view->CurrentIndex(), 3);
    EXPECT_EQ(doc->GetTextBuffer().FindLineWithFlag(LINEFLAG_ERROR), 0);
    frame().Router().updateAll();
    QTest::keyClick(&frame(), Qt::Key_F4);
    settle();
    EXPECT_EQ(view->CurrentIndex(), 4);
    EXPECT_EQ(doc->GetTextBuffer().FindLineWithFlag(LINEFLAG_ERROR), 2);

    // The next search into pane 2 starts from the last choices and leaves pane 1 alone.
    bool seen = false;
    findInFiles([&](CFindInFilesDlg& d) {
        seen = true;
        EXPECT_EQ(d.FindWhat()->currentText(), "Foo");
        EXPECT_EQ(d.Location()->currentText(), t);
        fill(d, "nothing here", t, "*.c", false, true);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(waitForSummary(IDE_PANE_FIND2),
              (QStringList{"Searching for 'nothing here'", "Cannot find the string 'nothing here'"}));
    EXPECT_EQ(frame().GetOutputTab()->ActivePane(), IDE_PANE_FIND2);
    EXPECT_EQ(view->RowCount(), expected.size());
}

// A text to find of 100,000 characters, pasted: it is searched for and remembered whole, so a
// file that holds only its first 32,767 characters is no hit.
TEST_F(FindInFilesFrameTest, ATextOf100000CharactersIsSearchedForAndRememberedWhole)
{
    const std::string text = testsupport::longValue('q');
    dir.write("texts/whole.txt", text + "\n");
    dir.write("texts/start-only.txt", text.substr(0, 32767) + "\n");
    const QString folder = QString::fromStdString(dir.file("texts"));
    findInFiles([&](CFindInFilesDlg& d) {
        testsupport::pasteInto(d.FindWhat()->lineEdit(), text);
        d.Location()->setEditText(folder);
        d.FileTypes()->setEditText(QStringLiteral("*.txt"));
        QTest::mouseClick(d.FindButton(), Qt::LeftButton);
    });
    const QStringList rows = waitForSummary(IDE_PANE_FIND1);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[1].startsWith(folder + "/whole.txt(1) : ")) << rows[1].left(200).toStdString();
    EXPECT_EQ(rows[2], "1 occurrence(s) have been found.");
    EXPECT_EQ(profile().getString(kSection, "Search Key"), text);
    EXPECT_EQ(app->GetOptions()->findHistory.front(), text);
}

// A log of one line of 256 KB of NUL bytes, hundreds of times what a row keeps, that ends in
// the text searched for, and a file after it with one more hit: the long line's row holds
// only what a pane can show, and the later hit and the summary follow.
TEST_F(FindInFilesFrameTest, AHitOnALineFarWiderThanARowCostsTheWindowOneShortRow)
{
    const std::string logs = dir.file("logs");
    dir.write("logs/a-huge.log", std::string((256 << 10) - 1, '\0') + "needle at the end");
    dir.write("logs/b-small.log", "one needle\n");
    findInFiles([&](CFindInFilesDlg& d) { fill(d, "needle", QString::fromStdString(logs), "*.log", false); });
    const QString l = QString::fromStdString(logs);
    const QStringList rows = waitForSummary(IDE_PANE_FIND1);
    ASSERT_EQ(rows.size(), 4) << rows.join('\n').toStdString().substr(0, 2000);
    EXPECT_EQ(rows[1], l + "/a-huge.log(1) : \u2026" + QString(kShownLineWidth - 17, QChar(0)) + "needle at the end");
    EXPECT_EQ(rows[2], l + "/b-small.log(1) : one needle");
    EXPECT_EQ(rows[3], "2 occurrence(s) have been found.");
}

// What the user types into a box with a history is what is searched for, and where: a prefix
// of a longer entry is not completed to it, and Enter does not swap the text for an entry that
// differs only in case.
struct TypedCase {
    const char* name;
    bool intoFolder;       // typed into the location box, else into the find box
    const char* history;   // the entry already in that box's history
    bool enter;            // Enter in the box, else a click on Find
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
};

class TypedIntoFindInFiles : public FindInFilesFrameTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedIntoFindInFiles, SearchesForWhatWasTypedWhereItWasTyped)
{
    const TypedCase& c = GetParam();
    dir.write("proj/a.c", "int tick;\n");
    dir.write("proj/work/b.c", "int ticks;\n");
    const QString proj = QString::fromStdString(dir.file("proj"));
    if (c.intoFolder)
        app->GetRecentSearchFolders()->Add(dir.file(c.history));
    else
        app->GetOptions()->AddFindHistory(c.history);
    bool accepted = false;
    findInFiles([&](CFindInFilesDlg& d) {
        QComboBox* typedInto = c.intoFolder ? d.Location() : d.FindWhat();
        (c.intoFolder ? d.FindWhat() : d.Location())->setEditText(c.intoFolder ? QStringLiteral("tick") : proj);
        d.FileTypes()->setEditText(QStringLiteral("*.c"));
        d.findChild<QCheckBox*>(QStringLiteral("1096"))->setChecked(false);
        d.findChild<QCheckBox*>(QStringLiteral("8604"))->setChecked(true);
        ASSERT_GE(typedInto->findText(QString::fromStdString(c.intoFolder ? dir.file(c.history) : c.history)), 0);
        // A click into the box, as the user gives it the keys.
        QTest::mouseClick(typedInto->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(typedInto->lineEdit()->hasFocus());
        typedInto->lineEdit()->clear();
        QTest::keyClicks(typedInto->lineEdit(), c.intoFolder ? proj : QStringLiteral("tick"));
        if (c.enter)
            QTest::keyClick(typedInto->lineEdit(), Qt::Key_Return);
        else
            QTest::mouseClick(d.FindButton(), Qt::LeftButton);
        accepted = d.result() == QDialog::Accepted && !d.isVisible();
        if (!accepted) {
            ADD_FAILURE() << "the dialog stayed open with " << typedInto->currentText().toStdString();
            d.reject();
        }
    });
    ASSERT_TRUE(accepted);
    EXPECT_EQ(waitForSummary(IDE_PANE_FIND1),
              (QStringList{"Searching for 'tick'", proj + "/a.c(1) : int tick;", "1 occurrence(s) have been found."}));
    EXPECT_EQ(app->GetOptions()->findHistory.front(), "tick");
    EXPECT_EQ(app->GetRecentSearchFolders()->Entries().front(), proj.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedIntoFindInFiles, ::testing::Values(
    TypedCase{"find what a prefix of an entry then Find", false, "ticks", false},
    TypedCase{"find what a prefix of an entry then Enter", false, "ticks", true},
    TypedCase{"find what an entry in other case then Enter", false, "TICK", true},
    TypedCase{"folder a prefix of an entry then Find", true, "proj/work", false},
    TypedCase{"folder a prefix of an entry then Enter", true, "proj/work", true}),
    testsupport::CaseName());

TEST_F(FindInFilesFrameTest, ClosingTheFrameDuringALongSearchStopsItAndLeavesNothingQueued)
{
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += "foo();\n";
    for (int i = 0; i < 400; ++i)
        dir.write("long/d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".c", lines);
    findInFiles([&](CFindInFilesDlg& d) { fill(d, "foo", QString::fromStdString(dir.file("long")), "*.c", true); });
    COutputListView* view = frame().GetOutputView(IDE_PANE_FIND1);
    platform::UiMessagePump::pumpUntil([&] { return view->RowCount() > 100; });
    ASSERT_NE(app->GetFindInFiles(), nullptr);
    ASSERT_TRUE(app->GetFindInFiles()->IsRunning());

    frame().close();
    EXPECT_EQ(app->GetFindInFiles(), nullptr);
    platform::Message m;
    EXPECT_FALSE(platform::MessageQueue::current().peek(m, WM_IDE_OUTPUT, WM_IDE_OUTPUT, platform::PeekMode::Keep));
    window.reset();
}

} // namespace
