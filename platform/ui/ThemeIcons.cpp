#include "platform/ui/ThemeIcons.h"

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

// The theme's SVG drawing for the name, the one drawn for the size nearest to pixels.
QString themeFile(const QString& name, int pixels)
{
    static const QString folder =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("icons/breeze"), QStandardPaths::LocateDirectory);
    if (folder.isEmpty())
        return {};
    QString best;
    int bestDistance = 0;
    for (int size : kThemeSizes) {
        for (const char* context : kContexts) {
            const QString path = QStringLiteral("%1/%2/%3/%4.svg").arg(folder, QLatin1String(context)).arg(size).arg(name);
            if (QFile::exists(path) && (best.isEmpty() || std::abs(size - pixels) < bestDistance)) {
                best = path;
                bestDistance = std::abs(size - pixels);
            }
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

// The disabled picture: the same shape in a pale grey, half transparent, whatever its colours.
QImage disabledOf(const QImage& coloured)
{
    QImage image = coloured.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = 170 + qGray(p) * 50 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(p) * 9 / 20);
        }
    }
    return image;
}

} // namespace

QIcon themeIcon(const QString& name, const QColor& glyphs)
{
    QIcon icon;
    for (int pixels : kSizes) {
        QFile file(themeFile(name, pixels));
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray svg = file.readAll();
        if (glyphs.isValid())
            svg.replace(kThemeTextColour, glyphs.name().toLatin1());
        const QImage image = render(svg, pixels);
        if (image.isNull())
            continue;
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(disabledOf(image)), QIcon::Disabled);
    }
    return icon;
}

} // namespace platform
