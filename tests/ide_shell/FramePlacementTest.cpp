// The real main frame restores the placement of an earlier run inside the screen it is shown
// on: one kept from a larger screen, one off the screen's edges, maximised or not. The
// placements are made from the screen there is, so the cases hold on any screen; CTest runs
// them on the offscreen platform's usual screen and again on a small one at scale 2
// (tests/common/small-screen.json).
#include "ide/shell/frame/CMainFrame.h"
#include "platform/Registry.h"
#include "tests/common/TestSupport.h"
#include "tests/ide_shell/FrameTestHost.h"
#include "tests/platform_ui/QtTestApp.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <functional>
#include <memory>

using namespace ide;

namespace {

struct PlacementCase {
    const char* name;
    // The normal rectangle stored by the earlier run, made from this screen's available area.
    std::function<QRect(const QRect& area)> stored;
    bool maximised;
    bool keepsSize; // the stored one fits: only its place may change
};

// A size that fits into the area with a title bar, and is not below what the frame needs.
QSize fitting(const QRect& a)
{
    return QSize(a.width() * 9 / 10, a.height() * 8 / 10);
}

const PlacementCase kCases[] = {
    {"three times the screen", [](const QRect& a) { return QRect(a.x() + 10, a.y() + 40, 3 * a.width(), 3 * a.height()); },
     false, false},
    {"three times the screen, maximised",
     [](const QRect& a) { return QRect(a.x() + 10, a.y() + 40, 3 * a.width(), 3 * a.height()); }, true, false},
    {"wider than the screen", [](const QRect& a) { return QRect(a.x(), a.y() + 30, a.width() + 400, fitting(a).height()); },
     false, false},
    {"beyond the right edge", [](const QRect& a) { return QRect(QPoint(a.right() + 500, a.y() + 60), fitting(a)); },
     false, true},
    {"below the bottom edge", [](const QRect& a) { return QRect(QPoint(a.x() + 20, a.bottom() - 10), fitting(a)); },
     false, true},
    {"above and left of the screen", [](const QRect& a) { return QRect(QPoint(a.x() - 3000, a.y() - 2000), fitting(a)); },
     false, true},
    {"beyond the right edge, maximised",
     [](const QRect& a) { return QRect(QPoint(a.right() + 500, a.y() + 60), fitting(a)); }, true, true},
};

class PlacementOnScreenTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    PlacementOnScreenTest() { platform::reloadRegistry(); }
    ~PlacementOnScreenTest() override { platform::reloadRegistry(); }

    void store(const QRect& normal, bool maximised)
    {
        const std::pair<const char*, int> values[] = {{"wp.showCmd", maximised ? 3 : 1},
                                                      {"wp.left", normal.left()},
                                                      {"wp.top", normal.top()},
                                                      {"wp.right", normal.right() + 1},
                                                      {"wp.bottom", normal.bottom() + 1}};
        for (const auto& [name, value] : values)
            host.profile.writeInt("Settings", name, value);
    }
    QRect storedNormal() const
    {
        auto value = [this](const char* name) { return host.profile.getInt("Settings", name, -1); };
        return QRect(QPoint(value("wp.left"), value("wp.top")), QPoint(value("wp.right") - 1, value("wp.bottom") - 1));
    }

    QApplication& app = testsupport::qtApp();
    testsupport::ScopedHives hives;
    FrameTestHost host;
};

TEST_P(PlacementOnScreenTest, TheWindowAndItsTitleBarComeBackInsideTheScreen)
{
    const PlacementCase& c = GetParam();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect stored = c.stored(area);
    store(stored, c.maximised);
    QMargins borders;
    {
        CMainFrame frame(host);
        ASSERT_EQ(frame.OnCreate(), 0);
        frame.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(frame.isMaximized(), c.maximised);
        const QRect normal = frame.normalGeometry();
        const int titleBar = frame.style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // The frame's borders of a few pixels (the platform's) may lie over the edges; the
        // title bar may not.
        const QMargins frameMargins = frame.windowHandle()->frameMargins();
        borders = QMargins(frameMargins.left(), 0, frameMargins.right(), frameMargins.bottom());
        EXPECT_TRUE(area.marginsAdded(borders).contains(normal.marginsAdded(QMargins(0, titleBar, 0, 0))))
            << "stored " << stored.x() << "," << stored.y() << " " << stored.width() << "x" << stored.height()
            << ", shown at " << normal.x() << "," << normal.y() << " " << normal.width() << "x" << normal.height()
            << " on a screen of " << area.width() << "x" << area.height();
        if (c.keepsSize) {
            EXPECT_EQ(normal.size(), stored.size());
        }
        if (c.maximised) {
            EXPECT_TRUE(area.marginsAdded(borders).contains(frame.geometry()));
        }
        frame.close();
    }
    // What is kept for the next run is where the window was: on this screen.
    EXPECT_EQ(host.profile.getInt("Settings", "wp.showCmd", -1), c.maximised ? 3 : 1);
    EXPECT_TRUE(area.marginsAdded(borders).contains(storedNormal()));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementOnScreenTest, ::testing::ValuesIn(kCases), testsupport::CaseName());

} // namespace
