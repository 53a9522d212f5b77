// Brevik's main window as the desktop shows it: fitting into the screen with its title bar (CTest
// runs this once more on a small screen at scale 2, tests/common/small-screen.json), its own
// icon on it, pictures on its toolbar and section icons drawn for a screen of scale 2, not a
// scale-1 picture blown up, and standing out from its own look on a light and a dark desktop.
#include "panel/ui/CMainFrame.h"

#include "panel/ui/CToolsView.h"
#include "tests/panel_ui/BrevikTestSupport.h"
#include "tests/platform_ui/PaintedContrast.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QListWidgetItem>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <memory>

using namespace brevik;
using namespace brevik_test;

namespace {

using BrevikOnScreenTest = BrevikTest;

// The window manager places the window; it has room on the screen with its title bar.
TEST_F(BrevikOnScreenTest, TheWindowWithItsTitleBarFitsIntoTheScreen)
{
    auto frame = makeShownFrame();
    const QSize area = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize window = frame->size();
    const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    EXPECT_LE(window.width(), area.width());
    EXPECT_LE(window.height() + titleBar, area.height())
        << window.width() << "x" << window.height() << " on a screen of " << area.width() << "x" << area.height();
}

TEST_F(BrevikOnScreenTest, BrevikOwnIconIsOnItsWindows)
{
    auto frame = makeShownFrame();
    const QImage own = QIcon(QStringLiteral(":/brevik/tessaly-brevik.svg")).pixmap(32, 32).toImage();
    ASSERT_FALSE(own.isNull()) << "Brevik's icon is in the program";
    EXPECT_EQ(frame->windowIcon().pixmap(32, 32).toImage(), own);
    // Its questions and dialogs take their owner's.
    QWidget dialog(frame.get(), Qt::Dialog);
    EXPECT_EQ(dialog.windowIcon().pixmap(32, 32).toImage(), own);
}

// Every picture the window draws at a size has one of twice as many pixels for a screen of
// scale 2.
TEST_F(BrevikOnScreenTest, ToolbarAndSectionPicturesAreDrawnForScaleTwo)
{
    auto frame = makeShownFrame();
    ASSERT_TRUE(frame->view()->OpenScript(script));
    std::vector<std::pair<std::string, std::pair<QIcon, QSize>>> pictures;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            if (!action->isSeparator())
                pictures.push_back({"button " + action->text().toStdString(), {action->icon(), bar->iconSize()}});
    CToolsView* view = frame->view();
    ASSERT_GT(view->count(), 0);
    for (int i = 0; i < view->count(); ++i)
        pictures.push_back({"section " + view->item(i)->text().toStdString(), {view->item(i)->icon(), view->iconSize()}});
    for (const auto& [what, picture] : pictures) {
        const auto& [icon, size] = picture;
        ASSERT_FALSE(icon.isNull()) << what;
        const QPixmap drawn = icon.pixmap(size, 2.0);
        EXPECT_EQ(drawn.size(), size * 2) << what << " is drawn from " << drawn.width() << "x" << drawn.height() << " pixels";
    }
}

// Brevik draws in the colours of its own look, whatever the desktop's palette: its toolbar's
// pictures are made for that look, not for the desktop's palette it replaced, so they stand out
// from its toolbar, and fade when disabled, on a dark desktop as on a light one.
TEST_F(BrevikOnScreenTest, ToolbarPicturesStandOutFromItsOwnLookOnALightAndADarkDesktop)
{
    for (const testsupport::DesktopPalette& desktop : testsupport::desktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        testsupport::ScopedAppPalette palette(desktop.make());
        auto frame = makeShownFrame();
        for (QToolBar* bar : frame->findChildren<QToolBar*>())
            EXPECT_GT(testsupport::expectPicturesStandOutAndFade(*bar), 0);
    }
}

} // namespace
