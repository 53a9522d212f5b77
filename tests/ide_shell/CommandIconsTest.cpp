// The pictures of the frame's toolbar buttons: drawn whatever icon theme the desktop picked,
// a disabled button plainly paler than an enabled one, every button standing out from the
// toolbar on a light and on a dark palette and fading when disabled (also when the desktop
// switches while the program runs), and the commands users mistook for each other drawn
// differently.
#include "ide/shell/frame/CMainFrame.h"
#include "ide/shell/frame/CommandIcons.h"
#include "platform/Registry.h"
#include "platform/ui/CommandIds.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/FrameTestHost.h"
#include "tests/platform_ui/PaintedContrast.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <memory>

using namespace ide;

namespace {

// How far a picture, laid on the toolbar's background, stands out from it: the sum over its
// pixels of the colour distance to the background.
double Contrast(const QIcon& icon, QIcon::Mode mode, const QColor& background)
{
    // The icon is rendered at 16 pixels in the asked mode and converted to ARGB32, so every
    // pixel's alpha can be read straight.
    const QImage image = icon.pixmap(16, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double a = c.alphaF();
            // Each channel difference is weighted by the pixel's alpha, so transparent pixels add
            // nothing; an opaque white pixel on a black background adds about 441.7, the root of 3
            // times 255 squared.
            const double dr = a * (c.red() - background.red()), dg = a * (c.green() - background.green()),
                         db = a * (c.blue() - background.blue());
            sum += std::sqrt(dr * dr + dg * dg + db * db);
        }
    return sum;
}

// The share of pixels two pictures differ in.
double Difference(const QIcon& a, const QIcon& b)
{
    // Both pictures are rendered at 16 pixels, and the loop below reads a 16 by 16 grid from them.
    const QImage x = a.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col) {
            const QColor p = x.pixelColor(col, row), q = y.pixelColor(col, row);
            // A pixel counts when its summed channel and alpha differences exceed 96: red 200
            // against 150 alone gives 50 and is not counted; a further green difference of 60
            // makes 110 and is.
            differing += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue()) +
                             std::abs(p.alpha() - q.alpha()) > 96;
        }
    // The count over 256 pixels gives a share from 0 to 1; the 0.15 threshold below needs at least
    // 39 differing pixels.
    return differing / 256.0;
}

class CommandIconsTest : public ::testing::Test {
protected:
    // The theme paths and name are saved before the body changes them, so the destructor can put
    // them back.
    CommandIconsTest() : themePaths(QIcon::themeSearchPaths()), themeName(QIcon::themeName())
    {
        platform::reloadRegistry();
        // A desktop whose theme has none of the names.
        QIcon::setThemeSearchPaths(QStringList{QString::fromStdString(hives.dir().str())});
        QIcon::setThemeName(QStringLiteral("none-such"));
        frame = std::make_unique<CMainFrame>(host);
        // OnCreate must return 0 for the frame to have its toolbars and actions.
        EXPECT_EQ(frame->OnCreate(), 0);
    }
    ~CommandIconsTest() override
    {
        // The frame is dropped before the theme and the registry are restored.
        frame.reset();
        QIcon::setThemeSearchPaths(themePaths);
        QIcon::setThemeName(themeName);
        platform::reloadRegistry();
    }

    // The icon is taken from the action the frame's router holds for the command id.
    QIcon IconOf(unsigned id) { return frame->Router().action(id)->icon(); }

    // Declared first, so the Qt application exists before the other members are built and before
    // the constructor's body runs.
    QApplication& app = testsupport::qtApp();
    const QStringList themePaths;
    const QString themeName;
    testsupport::ScopedHives hives;
    FrameTestHost host;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(CommandIconsTest, EveryToolbarButtonHasAPictureThatIsPlainlyPalerWhenDisabled)
{
    int buttons = 0;
    for (int bar : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL}) {
        QToolBar* toolBar = frame->ToolBar(bar);
        // Contrast is measured against the toolbar palette's Button colour.
        const QColor background = toolBar->palette().color(QPalette::Button);
        for (QAction* action : toolBar->actions()) {
            if (action->isSeparator())
                continue;
            ++buttons;
            const QIcon icon = action->icon();
            ASSERT_FALSE(icon.isNull()) << action->text().toStdString();
            const double enabled = Contrast(icon, QIcon::Normal, background);
            const double disabled = Contrast(icon, QIcon::Disabled, background);
            // The enabled picture must stand out more than three times as much as the disabled
            // one: 900 against 250 passes, 900 against 320 fails.
            EXPECT_GT(enabled, 3 * disabled) << action->text().toStdString() << ": " << enabled << " against " << disabled;
        }
    }
    // Without this check, toolbars with no buttons would pass unnoticed.
    EXPECT_GT(buttons, 0);
}

TEST_F(CommandIconsTest, EveryButtonStandsOutFromTheToolbarOnALightAndADarkPaletteAndFadesWhenDisabled)
{
    frame->show();
    // The frame is shown and exposed before any desktop palette is applied.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    for (const testsupport::DesktopPalette& desktop : testsupport::desktopPalettes()) {
        SCOPED_TRACE(desktop.name);
        // Each pass of the loop applies one desktop's palette through a scoped object.
        testsupport::ScopedAppPalette palette(desktop.make());
        int buttons = 0;
        for (int bar : {cmd::TOOLBAR_STANDARD, cmd::TOOLBAR_FIND, cmd::TOOLBAR_VIEWS, cmd::TOOLBAR_DEBUG, cmd::TOOLBAR_TERMINAL})
            buttons += testsupport::expectPicturesStandOutAndFade(*frame->ToolBar(bar));
        EXPECT_GT(buttons, 0);
    }
}

TEST_F(CommandIconsTest, CommandsOfOneLookAreDrawnApart)
{
    // Each pair must differ in more than 15% of their pixels.
    const std::pair<unsigned, unsigned> pairs[] = {
        {cmd::BAR_OUTPUT, cmd::BAR_TERMINAL},  {cmd::TERMINAL_CONNECT, cmd::TERMINAL_DISCONNECT},
        {cmd::BUILD, cmd::GO},                 {cmd::BREAK, cmd::STOP_DEBUGGING},
        {cmd::GO, cmd::STOP_DEBUGGING},        {cmd::GOTO_PREV_ERROR, cmd::GOTO_NEXT_ERROR},
        {cmd::BAR_OUTPUT, cmd::BAR_CALLSTACK}, {cmd::BAR_WORKSPACE, cmd::BAR_OUTPUT},
    };
    for (const auto& [a, b] : pairs)
        EXPECT_GT(Difference(IconOf(a), IconOf(b)), 0.15) << frame->Router().action(a)->text().toStdString() << " and " << frame->Router().action(b)->text().toStdString();
}

TEST(CommandIcon, ANameTheThemeLacksGivesTheStylePictureOrNone)
{
    QApplication& app = testsupport::qtApp();
    (void)app;
    EXPECT_TRUE(CommandIcon("tessaly-no-such-icon").isNull());
    // With a style pixmap to fall back on, an unknown theme name still gives a picture.
    EXPECT_FALSE(CommandIcon("tessaly-no-such-icon", QStyle::SP_DirIcon).isNull());
}

} // namespace
