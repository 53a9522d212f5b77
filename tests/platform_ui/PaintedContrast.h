// How readable what a widget paints is: the desktop palettes the views are tried under (a
// light one and the dark one users reported, whose text background is #3D3D3D), set for the
// whole application as the desktop sets them, the contrast of the ink in a painted rectangle
// against its background, measured on the pixels, and a toolbar's pictures measured so.
#pragma once

#include "platform/ColourContrast.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct DesktopPalette {
    const char* name;
    QPalette (*make)();
};

inline QPalette lightDesktopPalette()
{
    return QApplication::style()->standardPalette();
}

inline QPalette darkDesktopPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x3d, 0x3d, 0x3d), text(0xee, 0xee, 0xee);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        p.setColor(group, QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
        p.setColor(group, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

inline const std::vector<DesktopPalette>& desktopPalettes()
{
    static const std::vector<DesktopPalette> palettes = {{"light", lightDesktopPalette}, {"dark", darkDesktopPalette}};
    return palettes;
}

// The application's palette for the life of the object, as a desktop's colour scheme sets it;
// the widgets have it once the object is made (Qt tells them in posted events, delivered here).
class ScopedAppPalette {
public:
    explicit ScopedAppPalette(const QPalette& palette) : old_(QApplication::palette()) { set(palette); }
    ~ScopedAppPalette() { set(old_); }
    ScopedAppPalette(const ScopedAppPalette&) = delete;
    ScopedAppPalette& operator=(const ScopedAppPalette&) = delete;

private:
    static void set(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }
    QPalette old_;
};

inline platform::Rgb toRgb(const QColor& c)
{
    return {c.red(), c.green(), c.blue()};
}

// The colour most pixels of the rectangle have: the background that its text or picture is
// drawn on.
inline QColor backgroundOf(const QImage& image, const QRect& rect)
{
    std::map<QRgb, int> counts;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

// The ink's pixel of the rectangle: the pixel of the highest contrast against the background
// that at least three pixels reach (a stroke of a letter or of a picture has more, a stray
// pixel of smoothing does not count alone).
inline QColor inkOf(const QImage& image, const QRect& rect, const QColor& background)
{
    std::vector<std::pair<double, QRgb>> pixels;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            pixels.emplace_back(platform::contrastRatio(toRgb(c), toRgb(background)), c.rgb());
        }
    if (pixels.size() < 3)
        return background;
    std::nth_element(pixels.begin(), pixels.begin() + 2, pixels.end(), std::greater<>());
    return QColor::fromRgb(pixels[2].second);
}

// What a rectangle shows: its ink on its background, how well it stands out, and the two
// colours named for a message.
struct PaintedInk {
    QColor ink;
    QColor background;
    double contrast = 1;
    std::string named;
};

inline PaintedInk paintedInk(const QImage& image, const QRect& rect, const QColor& background)
{
    PaintedInk painted{inkOf(image, rect, background), background, 1, {}};
    painted.contrast = platform::contrastRatio(toRgb(painted.ink), toRgb(background));
    painted.named = painted.ink.name().toStdString() + " on " + background.name().toStdString();
    return painted;
}

inline PaintedInk paintedInk(const QImage& image, const QRect& rect)
{
    return paintedInk(image, rect, backgroundOf(image, rect));
}

// Whether a colour is still a red: its red part well above the others.
inline bool isRed(const QColor& c)
{
    return c.red() > std::max(c.green(), c.blue()) + 60;
}

// Each shown button of the toolbar as it is painted with all its actions enabled, then all
// disabled, whatever their state was: enabled, its picture stands out from the toolbar (3:1);
// disabled, it fades (below 2:1). Gives how many buttons it measured.
inline int expectPicturesStandOutAndFade(QToolBar& bar)
{
    int buttons = 0;
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        for (QAction* action : bar.actions())
            action->setEnabled(enabled);
        const QImage shot = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (QAction* action : bar.actions()) {
            QWidget* button = bar.widgetForAction(action);
            if (action->isSeparator() || !button || !button->isVisible())
                continue;
            buttons += enabled;
            const PaintedInk painted = paintedInk(shot, button->geometry());
            const std::string what = action->text().toStdString() + ": " + painted.named;
            if (enabled)
                EXPECT_GE(painted.contrast, platform::kPictureContrast) << what;
            else
                EXPECT_LT(painted.contrast, 2.0) << what;
        }
    }
    return buttons;
}

} // namespace testsupport
