// Documents of several kinds in the real frame, opened through the document manager: the
// example's C source and assembler source coloured side by side (a screenshot goes to the
// build folder), and an HTML page in the browser view.
#include "ide/editor/SourceFileKind.h"
#include "ide/editor/html/CIdeHtmlDoc.h"
#include "ide/editor/html/CIdeHtmlView.h"
#include "ide/editor/html/HtmlViewEnvironment.h"
#include "ide/editor/ui/CSourceView.h"
#include "ide/shell/documents/CDocManagerEx.h"
#include "ide/shell/app/CIdeApp.h"
#include "ide/shell/app/IdeMainWindow.h"
#include "platform/Registry.h"
#include "platform/ui/UiMessagePump.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/KitHivesTest.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>

using namespace ide;

namespace fs = std::filesystem;

namespace {

// Each test builds its own CIdeApp and IdeMainWindow on the kit's blinky example, copied into the
// test folder, then opens documents through the document manager and looks at the view of the
// active MDI subwindow. The window lives in an inner scope, so it is destroyed before ExitInstance
// runs. HasColour checks a grabbed viewport for drawn colours, and the HTML test waits on the
// browser view's title.
class EditorWindowsTest : public KitHivesTest {
protected:
    EditorWindowsTest()
    {
        // Runs in the constructor, before either test creates its CIdeApp.
        PrepareHtmlViewEnvironment();
        testsupport::copyKitExample("blinky", dir.path() / "blinky");
    }
    // The view of the active document window.
    template <class View>
    static View* ActiveView(CMainFrame& frame)
    {
        QMdiSubWindow* sub = frame.MdiArea()->activeSubWindow();
        // The subwindow's widget is the view itself, and dynamic_cast yields null when the active
        // window holds another kind of view, so the callers' ASSERT_NE catches a wrong kind.
        return sub ? dynamic_cast<View*>(sub->widget()) : nullptr;
    }
    // Whether the picture has a pixel of about the colour (the middle of a glyph's stroke).
    static bool HasColour(const QImage& image, QColor colour)
    {
        // Stops at the first match. A pixel matches when each channel differs by less than 40:
        // (20, 30, 230) matches (0, 0, 255), with differences of 20, 30 and 25.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                    std::abs(c.blue() - colour.blue()) < 40)
                    return true;
            }
        return false;
    }

    QApplication& qt = testsupport::qtApp();
};

TEST_F(EditorWindowsTest, CAndAssemblerSourcesAreColouredSideBySide)
{
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    ASSERT_TRUE(app.InitInstance({dir.file("blinky/blinky.prj")}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        frame.showNormal();
        frame.resize(1280, 800);
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

        struct Opened {
            const char* file;
            SourceFileKind kind;
            CSourceView* view = nullptr;
        } opened[] = {{"blinky.c", SOURCE_KIND_C}, {"led.asm", SOURCE_KIND_ASM}};
        // Each open makes the new document's window the active one, so its view is taken right
        // after settle and before the next open.
        for (Opened& o : opened) {
            ASSERT_NE(app.GetDocManager()->OpenDocumentFile(dir.file(std::string("blinky/") + o.file)), nullptr);
            settle();
            o.view = ActiveView<CSourceView>(frame);
            ASSERT_NE(o.view, nullptr) << o.file;
        }
        // Tiling shows both windows at once, so each viewport has its own text drawn and visible
        // when grabbed.
        frame.MdiArea()->tileSubWindows();
        settle();
        for (Opened& o : opened) {
            // repaint draws at once, so the grab holds the current colouring and not a pending
            // update.
            o.view->viewport()->repaint();
            EXPECT_EQ(o.view->GetFileKind(), o.kind) << o.file;
            const QImage picture = o.view->viewport()->grab().toImage();
            // Blue is taken as the keyword colour and green as the comment colour, in both C and
            // assembler.
            EXPECT_TRUE(HasColour(picture, QColor(0, 0, 255))) << o.file << ": no keyword drawn";
            EXPECT_TRUE(HasColour(picture, QColor(51, 153, 51))) << o.file << ": no comment drawn";
        }
        // The screenshot goes to the build folder, where it can be inspected after the run.
        const QString shot = QString::fromStdString((testsupport::binaryDir() / "ide-editor-colouring.png").string());
        EXPECT_TRUE(frame.grab().save(shot, "PNG"));
        frame.close();
    }
    app.ExitInstance();
}

TEST_F(EditorWindowsTest, AnHtmlPageOpensInTheBrowserView)
{
    const std::string page =
        dir.write("notes.htm", "<html><head><title>Board notes</title></head><body>P1.0 drives the LED.</body></html>");
    CIdeApp app((testsupport::binaryDir() / "bin").string());
    // No project is given; the page opens on its own.
    ASSERT_TRUE(app.InitInstance({}));
    {
        IdeMainWindow window(app);
        ASSERT_TRUE(window.Create());
        CMainFrame& frame = window.Frame();
        platform::Document* doc = app.GetDocManager()->OpenDocumentFile(page);
        ASSERT_NE(dynamic_cast<CIdeHtmlDoc*>(doc), nullptr);
        settle();
        CIdeHtmlView* view = ActiveView<CIdeHtmlView>(frame);
        ASSERT_NE(view, nullptr);
        // The title comes from the page's title element, so it matches only once the browser view
        // has loaded the page.
        platform::UiMessagePump::pumpUntil([&] { return view->title() == QStringLiteral("Board notes"); });
        frame.close();
    }
    app.ExitInstance();
}

} // namespace
