// The documents on the real frame as a user meets them: Ctrl+A and Tab on 200,000 lines and
// its Undo, new windows after a window was restored, the Editor options reaching the open
// documents, the Fonts dialog left untouched, File > New over an existing file, Save As (and
// into a folder that does not exist, and of an HTML page), the toolbar's fly-by text, the window
// and focus a closed dialog leaves, and the document commands reached from their menus.
#include "ide/editor/CTextBuffer.h"
#include "ide/editor/html/CIdeHtmlDoc.h"
#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "ide/editor/ui/CSourceDoc.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/settings/COptions.h"
#include "ide/settings/CProject.h"
#include "ide/settings/ui/CNewFileDialog.h"
#include "ide/settings/ui/COptionPages.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/documents/CMultiExtFilterFileDialog.h"
#include "ide/settings/CRecentProjectList.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/QtMessagePresenter.h"
#include "tests/ide_shell/DialogDriving.h"
#include "tests/ide_shell/IdeFrameTest.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace ide;

namespace {

class DocumentCommandsTest : public IdeFrameTest {
protected:
    void SetUp() override { StartFrame({}, QSize(1200, 800)); }
    CSourceDoc* Open(const std::string& path)
    {
        auto* doc = dynamic_cast<CSourceDoc*>(app->GetDocManager()->OpenDocumentFile(path));
        settle();
        return doc;
    }
    CSourceView* ActiveSourceView()
    {
        QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
        return sub ? dynamic_cast<CSourceView*>(sub->widget()) : nullptr;
    }
    static std::string Line(const CTextBuffer& b, int line)
    {
        return std::string(b.GetLineText(line), static_cast<size_t>(b.GetLineLength(line)));
    }
    // The menu of the menu bar (or one of its submenus) that holds the command's item.
    QMenu* MenuOf(unsigned id)
    {
        QAction* item = frame().Router().action(id);
        std::vector<QMenu*> menus;
        for (QAction* top : frame().menuBar()->actions())
            if (top->menu())
                menus.push_back(top->menu());
        for (size_t i = 0; i < menus.size(); ++i) {
            for (QAction* a : menus[i]->actions()) {
                if (a == item)
                    return menus[i];
                if (a->menu())
                    menus.push_back(a->menu());
            }
        }
        return nullptr;
    }
    // The command as its menu item runs it: the menu opened (its items brought up to date),
    // the item chosen.
    void Choose(unsigned id)
    {
        QMenu* menu = MenuOf(id);
        ASSERT_NE(menu, nullptr) << id;
        menu->popup(QPoint(0, 0));
        settle();
        QAction* item = frame().Router().action(id);
        ASSERT_TRUE(item->isEnabled()) << id;
        menu->close();
        item->trigger();
        settle();
    }
};

TEST_F(DocumentCommandsTest, CtrlAAndTabOn200000LinesIndentsEveryLineAndOneUndoTakesItBack)
{
    constexpr int kLines = 200'000;
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += "    counter_" + std::to_string(i % 97) + " += delay(" + std::to_string(i) + ");\r\n";
    CSourceDoc* doc = Open(dir.write("big.c", text));
    ASSERT_NE(doc, nullptr);
    CSourceView* view = ActiveSourceView();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const CTextBuffer& buffer = doc->GetTextBuffer();
    ASSERT_EQ(buffer.GetLineCount(), kLines + 1);

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Tab);
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(Line(buffer, i), "\t    counter_" + std::to_string(i % 97) + " += delay(" + std::to_string(i) + ");")
            << i;
    }
    EXPECT_EQ(Line(buffer, kLines), ""); // the empty last line after the last line end
    std::string description;
    ASSERT_TRUE(buffer.GetUndoDescription(description));
    EXPECT_EQ(description, "Indent");

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    std::string undone;
    buffer.GetText(0, 0, kLines, 0, undone);
    EXPECT_EQ(undone, text);
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_EQ(view->GetCursorPos(), (TextPoint{0, 0}));
}

TEST_F(DocumentCommandsTest, AfterARestoreTheWindowsOpenedNextShowTheirText)
{
    std::vector<std::string> files;
    for (const char* name : {"a.c", "b.c", "c.c", "d.c"}) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += std::string(name) + " line " + std::to_string(i) + "\n";
        files.push_back(dir.write(name, text));
    }
    ASSERT_NE(Open(files[0]), nullptr);
    QMdiSubWindow* first = frame().MdiArea()->activeSubWindow();
    ASSERT_NE(first, nullptr);
    first->showMaximized();
    settle();
    // Restore from the window's menu, as the tab's right-click offers it.
    QAction* restore = nullptr;
    for (QAction* a : first->systemMenu()->actions())
        if (a->text().remove('&') == QStringLiteral("Restore"))
            restore = a;
    ASSERT_NE(restore, nullptr);
    restore->trigger();
    settle();
    ASSERT_FALSE(first->isMaximized());

    run(cmd::CLOSE_ALL);
    ASSERT_TRUE(frame().MdiArea()->subWindowList().isEmpty());
    for (size_t i = 1; i < files.size(); ++i) {
        ASSERT_NE(Open(files[i]), nullptr) << files[i];
        CSourceView* view = ActiveSourceView();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->parentWidget()->isMaximized()) << files[i];
        EXPECT_GE(view->GetScreenLines(), 10) << files[i]; // lines of text on screen, not a title bar
        EXPECT_TRUE(view->isVisible()) << files[i];
    }
}

TEST_F(DocumentCommandsTest, AnEditorOptionChangedOnOkReachesEveryOpenDocument)
{
    CSourceDoc* one = Open(dir.write("one.c", "a\tb\n"));
    CSourceDoc* two = Open(dir.write("two.c", "c\td\n"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    const int tabs = app->GetOptions()->TabWidth == 7 ? 6 : 7;
    whenShown<COptionPages>([&](COptionPages& sheet) {
        sheet.Tabs()->setCurrentIndex(COptionPages::kEditorPage);
        auto* spin = sheet.findChild<QSpinBox*>(QStringLiteral("1015"));
        ASSERT_NE(spin, nullptr);
        spin->setValue(tabs);
        sheet.accept();
    });
    run(cmd::OPTIONS);
    EXPECT_EQ(app->GetOptions()->TabWidth, tabs);
    for (CSourceDoc* doc : {one, two}) {
        ASSERT_NE(doc->GetView(), nullptr);
        EXPECT_EQ(doc->GetView()->GetTabSize(), tabs) << doc->GetFileName();
        EXPECT_EQ(doc->GetView()->CalculateActualOffset(0, 2), tabs) << doc->GetFileName();
    }
}

TEST_F(DocumentCommandsTest, TheFontsDialogLeftUntouchedLeavesTheFont)
{
    const LOGFONT before = app->GetOptions()->Font;
    bool fontDialogShown = false;
    whenShown<COptionPages>([&](COptionPages& sheet) {
        sheet.Tabs()->setCurrentIndex(COptionPages::kEditorPage);
        whenShown<QFontDialog>([&](QFontDialog& fonts) {
            fontDialogShown = true;
            fonts.accept();
        });
        auto* button = sheet.findChild<QPushButton*>(QStringLiteral("32779"));
        ASSERT_NE(button, nullptr);
        button->click();
        sheet.accept();
    });
    run(cmd::OPTIONS);
    EXPECT_TRUE(fontDialogShown);
    const LOGFONT& after = app->GetOptions()->Font;
    EXPECT_EQ(after.faceName, before.faceName);
    EXPECT_EQ(after.italic, before.italic);
    EXPECT_EQ(after.weight, before.weight);
    EXPECT_EQ(after.height, before.height);
    EXPECT_TRUE(after == before);
}

TEST_F(DocumentCommandsTest, EnterOnTheOverwriteQuestionOfFileNewKeepsTheFile)
{
    const std::string saved = dir.write("main.c", "int main(void) { return 0; }\n");
    // The real box, as a person sees it.
    const platform::MessagePresenter previous = platform::setMessagePresenter(&platform::QtMessagePresenter::show);
    QString question;
    whenShown<CNewFileDialog>([&](CNewFileDialog& dialog) {
        retype(dialog.NameEdit(), "main.c");
        retype(dialog.LocationEdit(), dir.str());
        whenShown<QMessageBox>([&](QMessageBox& box) {
            question = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible()); // No: the dialog stays for another name
        dialog.reject();
    });
    run(cmd::FILE_NEW);
    platform::setMessagePresenter(previous);
    EXPECT_EQ(question.toStdString(),
              "A file with the specified name at the specified location exist. Do you want to overwrite it with this new "
              "one?");
    EXPECT_EQ(testsupport::readFile(saved), "int main(void) { return 0; }\n");
}

// File > Save As on a document with a file proposes that file in its folder, whatever folder
// a dialog used last, and Enter writes it there as it stands (after the dialog's replace
// question); a document never saved is proposed with the filter's extension, in the last
// folder. A name typed without an extension gets the chosen filter's (the first filter's
// when the chosen one takes every file).
TEST_F(DocumentCommandsTest, SaveAsProposesTheDocumentsOwnFileInItsFolder)
{
    struct Case {
        const char* file;     // the document's file in src/, null for a document never saved
        const char* proposed; // the name box when the dialog shows
        const char* typed;    // typed over it before Enter, null for none
        const char* filter;   // the filter chosen before Enter, null for the one shown
        const char* written;  // the file Enter saves, in src/ or last/
    };
    const Case cases[] = {
        {"big.c", "big.c", nullptr, nullptr, "src/big.c"},
        {"README", "README", nullptr, nullptr, "src/README"},
        {"odd;name.c", "odd;name.c", nullptr, nullptr, "src/odd;name.c"},
        {nullptr, "C.c", nullptr, nullptr, "last/C.c"},
        {nullptr, "C.c", "blink", nullptr, "last/blink.c"},
        {"blinky.c", "blinky.c", "copy", nullptr, "src/copy.c"},
        {"README", "README", "notes", nullptr, "src/notes.c"},
        {"p.asm", "p.asm", "copy", nullptr, "src/copy.asm"},
        {"p.asm", "p.asm", "copy.s", nullptr, "src/copy.s"},
        {"blinky.c", "blinky.c", "other", "All Files (*)", "src/other.c"},
        {"blinky.c", "blinky.c", "blinky", nullptr, "src/blinky.c"},
    };
    const std::string last = dir.file("last");
    std::filesystem::create_directories(last);
    auto filesIn = [this](const char* folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.file(folder)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        app->GetCurrentProject()->lastBrowseDirectory = last; // a dialog's choice moves it
        CSourceDoc* doc = nullptr;
        std::string before;
        if (c.file) {
            before = "int big;\n";
            doc = Open(dir.write(std::string("src/") + c.file, before));
        } else {
            for (const auto& t : app->GetDocManager()->GetTemplates())
                if (t->GetResourceId() == 148) // C Source
                    doc = dynamic_cast<CSourceDoc*>(t->OpenDocumentFile(""));
            settle();
        }
        ASSERT_NE(doc, nullptr);
        int line = 0, column = 0;
        doc->GetTextBuffer().InsertText(nullptr, 0, 0, "x", line, column);
        const std::string written = dir.file(c.written);
        const bool exists = std::filesystem::exists(written);
        const std::vector<std::string> src = filesIn("src"), lastFiles = filesIn("last");

        QString shownName, shownFolder;
        bool replaceAsked = false;
        whenShown<CMultiExtFilterFileDialog>([&](CMultiExtFilterFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            shownName = name->text();
            shownFolder = dialog.directory().absolutePath();
            if (c.typed)
                retype(name, c.typed);
            if (c.filter)
                dialog.selectNameFilter(c.filter);
            // Asked only over an existing file, and only while the file dialog is open.
            whenShown<QMessageBox>(
                [&](QMessageBox& box) {
                    replaceAsked = true;
                    box.button(QMessageBox::Yes)->click();
                },
                &dialog);
            QTest::keyClick(name, Qt::Key_Return);
        });
        Choose(cmd::FILE_SAVE_AS);

        EXPECT_EQ(shownName.toStdString(), c.proposed);
        EXPECT_EQ(shownFolder.toStdString(), std::filesystem::path(written).parent_path().string());
        EXPECT_EQ(replaceAsked, exists);
        EXPECT_EQ(doc->GetPathName(), written);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(testsupport::readFile(written), "x" + before);
        // Nothing else is written beside it.
        std::vector<std::string> expectedSrc = src, expectedLast = lastFiles;
        std::vector<std::string>& grown = c.file ? expectedSrc : expectedLast;
        if (!exists) {
            grown.push_back(std::filesystem::path(written).filename().string());
            std::sort(grown.begin(), grown.end());
        }
        EXPECT_EQ(filesIn("src"), expectedSrc);
        EXPECT_EQ(filesIn("last"), expectedLast);
        run(cmd::CLOSE_ALL);
    }
}

// Save As to a name in a folder that does not exist ("nosuch/x") is refused in the dialog,
// which says so and stays open for another name; nothing is written there.
TEST_F(DocumentCommandsTest, SaveAsIntoAFolderThatDoesNotExistKeepsTheDialogOpen)
{
    CSourceDoc* doc = Open(dir.write("src/big.c", "int big;\n"));
    ASSERT_NE(doc, nullptr);
    int line = 0, column = 0;
    doc->GetTextBuffer().InsertText(nullptr, 0, 0, "x", line, column);
    platform::MessageBoxAnswerer boxes;
    bool openAfterRefusal = false;
    whenShown<CMultiExtFilterFileDialog>([&](CMultiExtFilterFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        retype(name, "nosuch/x");
        QTest::keyClick(name, Qt::Key_Return);
        openAfterRefusal = dialog.isVisible();
        retype(name, "copy");
        QTest::keyClick(name, Qt::Key_Return);
    });
    Choose(cmd::FILE_SAVE_AS);

    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{dir.file("src/nosuch") +
                                                      "\nPath does not exist.\nPlease verify the correct path was given."});
    EXPECT_FALSE(std::filesystem::exists(dir.file("src/nosuch")));
    EXPECT_EQ(doc->GetPathName(), dir.file("src/copy.c"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(testsupport::readFile(dir.file("src/copy.c")), "xint big;\n");
    EXPECT_EQ(testsupport::readFile(dir.file("src/big.c")), "int big;\n");
}

// Once a dialog, a message box or a file dialog closes, the window that opened it is the
// active window again with the focus where it was: the frame with the document's view after
// Save As over an existing file answered Yes (the file dialog goes right after its question),
// the file dialog after its question answered No, and the frame again after a message box.
TEST_F(DocumentCommandsTest, AfterADialogClosesItsOpenerIsActiveWithTheFocusWhereItWas)
{
    enum class Answer { ReplaceYes, ReplaceNoThenCancel, MessageBoxOk };
    struct Case {
        const char* what;
        Answer answer;
    };
    const Case cases[] = {
        {"Save As over an existing file, replace answered Yes", Answer::ReplaceYes},
        {"Save As over an existing file, replace answered No, then Escape", Answer::ReplaceNoThenCancel},
        {"Edit > Read Only's message box answered OK", Answer::MessageBoxOk},
    };
    // The real boxes, as a person sees them.
    const platform::MessagePresenter previous = platform::setMessagePresenter(&platform::QtMessagePresenter::show);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSourceDoc* doc = Open(dir.write("src/focus.c", "int focus;\n"));
        ASSERT_NE(doc, nullptr);
        CSourceView* view = ActiveSourceView();
        ASSERT_NE(view, nullptr);
        view->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view);

        bool answered = false, fileDialogActiveAgain = false;
        if (c.answer == Answer::MessageBoxOk) {
            whenShown<QMessageBox>([&](QMessageBox& box) {
                answered = true;
                box.button(QMessageBox::Ok)->click();
            });
            Choose(cmd::EDIT_READ_ONLY);
        } else {
            whenShown<CMultiExtFilterFileDialog>([&](CMultiExtFilterFileDialog& dialog) {
                auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
                ASSERT_NE(name, nullptr);
                whenShown<QMessageBox>(
                    [&](QMessageBox& box) {
                        answered = true;
                        if (c.answer == Answer::ReplaceYes) {
                            box.button(QMessageBox::Yes)->click();
                            return;
                        }
                        box.button(QMessageBox::No)->click();
                        QTimer::singleShot(0, &dialog, [&] {
                            QCoreApplication::processEvents();
                            fileDialogActiveAgain = QApplication::activeWindow() == &dialog;
                            QTest::keyClick(&dialog, Qt::Key_Escape);
                        });
                    },
                    &dialog);
                QTest::keyClick(name, Qt::Key_Return);
            });
            Choose(cmd::FILE_SAVE_AS);
        }
        settle();

        ASSERT_TRUE(answered);
        if (c.answer == Answer::ReplaceNoThenCancel) {
            EXPECT_TRUE(fileDialogActiveAgain);
        }
        EXPECT_EQ(QApplication::activeWindow(), &frame());
        EXPECT_EQ(QApplication::focusWidget(), view);
        if (c.answer == Answer::MessageBoxOk)
            Choose(cmd::EDIT_READ_ONLY); // writable again, without a word
        run(cmd::CLOSE_ALL);
    }
    platform::setMessagePresenter(previous);
}

TEST_F(DocumentCommandsTest, TheToolbarsFlyByTextLeavesTheStatusBarWithTheMouse)
{
    QToolBar* standard = frame().ToolBar(cmd::TOOLBAR_STANDARD);
    ASSERT_NE(standard, nullptr);
    auto* newButton = qobject_cast<QToolButton*>(standard->widgetForAction(frame().Router().action(cmd::FILE_NEW)));
    ASSERT_NE(newButton, nullptr);
    auto waitForStatus = [this](const char* text) {
        platform::UiMessagePump::pumpUntil([&] { return frame().statusBar()->currentMessage() == QLatin1String(text); });
    };
    QTest::mouseMove(newButton);
    waitForStatus("Creates a new document");
    QTest::mouseMove(frame().MdiArea(), frame().MdiArea()->rect().center());
    waitForStatus("Ready");
}

TEST_F(DocumentCommandsTest, ReadOnlyFromTheEditMenuLocksTheDocumentAndFreesItAgain)
{
    CSourceDoc* doc = Open(dir.write("locked.c", "x = 1;\n"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(MenuOf(cmd::EDIT_READ_ONLY), MenuOf(cmd::EDIT_UNDO)); // the Edit menu
    platform::MessageBoxAnswerer answers;
    Choose(cmd::EDIT_READ_ONLY);
    EXPECT_TRUE(doc->GetTextBuffer().IsReadOnly());
    EXPECT_EQ(answers.texts(), std::vector<std::string>{"Document now read-only!"});
    frame().Router().updateAll();
    EXPECT_TRUE(frame().Router().action(cmd::EDIT_READ_ONLY)->isChecked());
    QTest::keyClick(ActiveSourceView(), Qt::Key_Q);
    EXPECT_EQ(Line(doc->GetTextBuffer(), 0), "x = 1;");
    Choose(cmd::EDIT_READ_ONLY);
    EXPECT_FALSE(doc->GetTextBuffer().IsReadOnly());
    EXPECT_EQ(answers.texts().size(), 1u); // writable again without a word
}

TEST_F(DocumentCommandsTest, PageSetupAndPrintPreviewFromTheFileMenuOpenTheirDialogs)
{
    ASSERT_NE(Open(dir.write("print.c", "int x;\n")), nullptr);
    QMenu* file = MenuOf(cmd::FILE_PRINT);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(MenuOf(cmd::FILE_PAGE_SETUP), file);
    EXPECT_EQ(MenuOf(cmd::FILE_PRINT_PREVIEW), file);
    bool setupShown = false, previewShown = false;
    whenShown<QPageSetupDialog>([&](QPageSetupDialog& d) {
        setupShown = true;
        d.reject();
    });
    Choose(cmd::FILE_PAGE_SETUP);
    EXPECT_TRUE(setupShown);
    whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        previewShown = true;
        d.reject();
    });
    Choose(cmd::FILE_PRINT_PREVIEW);
    EXPECT_TRUE(previewShown);
}

TEST_F(DocumentCommandsTest, PrintPreviewReachesTheHtmlView)
{
    PrepareHtmlViewEnvironment();
    app->GetDocManager()->OpenDocumentFile(dir.write("page.htm", "<html><body>P1.0</body></html>"));
    settle();
    QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(dynamic_cast<CIdeHtmlView*>(sub->widget()), nullptr);
    QMenu* file = MenuOf(cmd::FILE_PRINT_PREVIEW);
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    settle();
    EXPECT_TRUE(frame().Router().action(cmd::FILE_PRINT_PREVIEW)->isEnabled());
    file->close();
}

// File > Save As on an HTML page, a name typed and Return: the page's file is copied byte for
// byte under that name and the window shows that file under its name. Save is not offered for
// the page; Save All saves the modified source beside it and leaves the page alone; Close All
// closes both without a question.
TEST_F(DocumentCommandsTest, SaveAsOnAnHtmlPageWritesTheCopyAndSaveAllAndCloseAllPassItBy)
{
    PrepareHtmlViewEnvironment();
    const std::string bytes = "<html><head><title>Notes</title></head><body>P1.0\r\n\xe9</body></html>\n";
    const std::string page = dir.write("src/page.htm", bytes);
    CSourceDoc* source = Open(dir.write("src/main.c", "int main;\n"));
    ASSERT_NE(source, nullptr);
    int line = 0, column = 0;
    source->GetTextBuffer().InsertText(nullptr, 0, 0, "x", line, column);
    auto* doc = dynamic_cast<CIdeHtmlDoc*>(app->GetDocManager()->OpenDocumentFile(page));
    ASSERT_NE(doc, nullptr);
    settle();
    QMdiSubWindow* sub = frame().MdiArea()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* view = dynamic_cast<CIdeHtmlView*>(sub->widget());
    ASSERT_NE(view, nullptr);
    platform::UiMessagePump::pumpUntil([&] { return view->title() == QStringLiteral("Notes"); });
    frame().Router().updateAll();
    EXPECT_FALSE(frame().Router().action(cmd::FILE_SAVE)->isEnabled());

    platform::MessageBoxAnswerer boxes;
    QString proposed;
    whenShown<CMultiExtFilterFileDialog>([&](CMultiExtFilterFileDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        retype(name, "page2.htm");
        QTest::keyClick(name, Qt::Key_Return);
    });
    Choose(cmd::FILE_SAVE_AS);
    const std::string copy = dir.file("src/page2.htm");
    EXPECT_EQ(proposed.toStdString(), "page.htm");
    EXPECT_EQ(testsupport::readFile(copy), bytes);
    EXPECT_EQ(testsupport::readFile(page), bytes);
    ASSERT_EQ(doc->GetPathName(), copy);
    EXPECT_EQ(sub->windowTitle().toStdString(), "page2.htm");
    platform::UiMessagePump::pumpUntil([&] { return view->url().toLocalFile().toStdString() == copy; });

    Choose(cmd::SAVE_ALL);
    EXPECT_FALSE(source->IsModified());
    EXPECT_EQ(testsupport::readFile(dir.file("src/main.c")), "xint main;\n");
    EXPECT_EQ(testsupport::readFile(copy), bytes);
    Choose(cmd::CLOSE_ALL);
    EXPECT_TRUE(frame().MdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(boxes.texts().empty());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("src")))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"main.c", "page.htm", "page2.htm"}));
}

// Save As onto a file that another window shows is refused in the dialog, before any replace
// question, with a message naming that window's document: a file has one window. The dialog
// stays open; nothing is written, and each file keeps its one window.
TEST_F(DocumentCommandsTest, SaveAsOntoAFileOpenInAnotherWindowIsRefusedNamingIt)
{
    PrepareHtmlViewEnvironment();
    struct Case {
        const char* saved;  // the active document's file in src/
        const char* target; // the file of the other window
    } cases[] = {
        {"page.htm", "other.htm"},
        {"page.htm", "main.c"},
        {"util.c", "main.c"},
        {"util.c", "other.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved) + " onto " + c.target);
        const std::string target = dir.write(std::string("src/") + c.target, "<html>target</html>\n");
        const std::string saved = dir.write(std::string("src/") + c.saved, "<html>saved</html>\n");
        platform::Document* other = app->GetDocManager()->OpenDocumentFile(target);
        platform::Document* doc = app->GetDocManager()->OpenDocumentFile(saved);
        settle();
        ASSERT_NE(other, nullptr);
        ASSERT_NE(doc, nullptr);
        platform::MessageBoxAnswerer boxes;
        bool stayedOpen = false, replaceAsked = false;
        whenShown<CMultiExtFilterFileDialog>([&](CMultiExtFilterFileDialog& dialog) {
            whenShown<QMessageBox>(
                [&](QMessageBox& box) {
                    replaceAsked = true;
                    box.button(QMessageBox::No)->click();
                },
                &dialog);
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            retype(name, c.target);
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = dialog.isVisible();
            dialog.reject();
        });
        Choose(cmd::FILE_SAVE_AS);
        EXPECT_TRUE(stayedOpen);
        EXPECT_FALSE(replaceAsked);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{target + "\nThis file is open in another window, " + c.target +
                                                          ".\nClose that window first, or save under another name."});
        EXPECT_EQ(doc->GetPathName(), saved);
        EXPECT_EQ(testsupport::readFile(target), "<html>target</html>\n");
        EXPECT_EQ(frame().MdiArea()->subWindowList().size(), 2);
        run(cmd::CLOSE_ALL);
    }
}

TEST_F(DocumentCommandsTest, TheRecentFilesOfTheFileMenuOpenAgainAndAGoneOneLeavesTheList)
{
    const std::string kept = dir.write("kept.c", "int kept;\n");
    const std::string gone = dir.write("gone.c", "int gone;\n");
    for (const std::string& path : {gone, kept}) {
        ASSERT_NE(Open(path), nullptr);
        run(cmd::CLOSE_ALL);
    }
    ASSERT_EQ(MenuOf(cmd::RECENT_FILE_FIRST), frame().RecentFilesMenu());
    ASSERT_TRUE(MenuOf(cmd::FILE_NEW)->actions().contains(frame().RecentFilesMenu()->menuAction())); // in File
    frame().RecentFilesMenu()->popup(QPoint(0, 0));
    settle();
    EXPECT_TRUE(frame().Router().action(cmd::RECENT_FILE_FIRST)->text().contains(QStringLiteral("kept.c")));
    EXPECT_TRUE(frame().Router().action(cmd::RECENT_FILE_FIRST + 1)->text().contains(QStringLiteral("gone.c")));
    frame().RecentFilesMenu()->close();

    Choose(cmd::RECENT_FILE_FIRST);
    CSourceView* view = ActiveSourceView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSourceDoc()->GetPathName(), kept);

    std::filesystem::remove(gone);
    platform::MessageBoxAnswerer answers;
    Choose(cmd::RECENT_FILE_FIRST + 1);
    ASSERT_EQ(app->GetRecentFiles()->Entries(), std::vector<std::string>{kept});
}

} // namespace
