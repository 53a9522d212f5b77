#include "platform/ui/ThemeIcons.h"

#include "platform/ui/ReadableColours.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cstdlib>

namespace platform {

namespace {

// The drawn sizes: menus (16, and 32 at scale 2), toolbars (16, 22 or 24, and twice that at
// scale 2) and large icons (32, and 64 at scale 2).
constexpr int kSizes[] = {16, 22, 32, 48, 64};
// The theme's folders of each size, and the kinds of icon looked in.
constexpr int kThemeSizes[] = {16, 22, 32, 48, 64};
const char* const kContexts[] = {"actions", "apps", "places", "devices", "status"};
// The theme draws its glyphs in its text colour.
const char* const kThemeTextColour = "#232629";
// The theme's marks of warning and of highlight, drawn in fixed colours.
const char* const kThemeMarkColours[] = {"#da4453", "#3daee9", "#1d99f3"};

// How far a picture stands out from the toolbar and its buttons: 3:1 and some more, so that
// a checked or pressed button, which the style draws a shade lighter or darker, keeps 3:1.
constexpr double kToolbarContrast = 3.5;

// The colour as near as it can be that stands out from the toolbar and its buttons.
QColor standingOut(const QColor& colour, const QPalette& palette)
{
    return visiblePicture(visiblePicture(colour, palette.color(QPalette::Window), kToolbarContrast),
                          palette.color(QPalette::Button), kToolbarContrast);
}

// The theme's SVG drawing for the name, the one drawn for the size nearest to pixels, and
// the size it was drawn for.
struct ThemeDrawing {
    QString path;
    int size = 0;
};

ThemeDrawing themeFile(const QString& name, int pixels)
{
    static const QString folder =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/breeze"), QStandardPaths::LocateDirectory);
    if (folder.isEmpty())
        return {};
    ThemeDrawing best;
    for (int size : kThemeSizes) {
        for (const char* context : kContexts) {
            const QString path = QStringLiteral("%1/%2/%3/%4.svg").arg(folder, QLatin1String(context)).arg(size).arg(name);
            if (QFile::exists(path) && (best.path.isEmpty() || std::abs(size - pixels) < std::abs(best.size - pixels)))
                best = {path, size};
        }
    }
    return best;
}

QImage render(const QByteArray& svg, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

// The drawing at pixels. A drawing made for a larger size whose lines all lie in its middle
// pixels-square (the theme draws its 22 pictures as 16 ones with a margin) is taken as it is
// drawn, so that its one-pixel lines stay whole; any other is scaled.
QImage render(const QByteArray& svg, int designed, int pixels)
{
    if (designed > pixels) {
        const QImage whole = render(svg, designed);
        if (whole.isNull())
            return whole;
        const int margin = (designed - pixels) / 2;
        const QRect middle(margin, margin, pixels, pixels);
        bool inside = true;
        for (int y = 0; y < whole.height() && inside; ++y)
            for (int x = 0; x < whole.width() && inside; ++x)
                inside = qAlpha(whole.pixel(x, y)) == 0 || middle.contains(x, y);
        if (inside)
            return whole.copy(middle);
    }
    return render(svg, pixels);
}

// The disabled picture: the same shape in a grey near the window's own colour, half
// transparent, whatever its colours: pale on a light palette, and as faint (a dim grey, the
// same picture mirrored) on a dark one.
QImage disabledOf(const QImage& coloured, bool dark)
{
    QImage image = coloured.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int pale = 170 + (dark ? 255 - qGray(p) : qGray(p)) * 50 / 255;
            const int grey = dark ? 255 - pale : pale;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 9 / 20);
        }
    }
    return image;
}

} // namespace

QIcon themeIcon(const QString& name, const QPalette& palette, const QColor& glyphs, ThemeMarks marks)
{
    const QColor own(QString::fromLatin1(kThemeTextColour));
    const QByteArray glyphColour = standingOut(glyphs.isValid() ? glyphs : own, palette).name().toLatin1();
    const bool dark = isDarkPalette(palette);
    QIcon icon;
    for (int pixels : kSizes) {
        const ThemeDrawing drawing = themeFile(name, pixels);
        QFile file(drawing.path);
        if (drawing.path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray svg = file.readAll();
        svg.replace(kThemeTextColour, glyphColour);
        if (marks == ThemeMarks::StandingOut) {
            for (const char* mark : kThemeMarkColours) {
                const QByteArray seen = standingOut(QColor(QString::fromLatin1(mark)), palette).name().toLatin1();
                svg.replace(QByteArray(mark), seen);
                svg.replace(QByteArray(mark).toUpper(), seen);
            }
        }
        const QImage image = render(svg, drawing.size, pixels);
        if (image.isNull())
            continue;
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(disabledOf(image, dark)), QIcon::Disabled);
    }
    return icon;
}

} // namespace platform
