#include "ide/shell/CommandIcons.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cstdlib>
#include <map>

namespace ide {

namespace {

// The drawn sizes: menus (16), toolbars (16, 22 when enlarged) and larger screens.
constexpr int kSizes[] = {16, 22, 32, 48};
// The theme's folders of each size, and the kinds of icon looked in.
constexpr int kThemeSizes[] = {16, 22, 32};
const char* const kContexts[] = {"actions", "apps", "places", "devices", "status"};
// The theme draws its glyphs in its text colour; that colour is replaced by the command's.
const char* const kThemeTextColour = "#232629";

const QColor kFile(0x1d, 0x6f, 0xb8);      // documents: new, open, save
const QColor kClipboard(0x16, 0x8a, 0x7a); // cut, copy, paste; find and replace
const QColor kHistory(0x7d, 0x3c, 0x98);   // undo, redo; the board's mode
const QColor kBuild(0xd3, 0x54, 0x00);     // compile, build
const QColor kBoard(0x21, 0x80, 0xc8);     // download; restart; stepping
const QColor kGo(0x1e, 0x9e, 0x4a);        // go, connect
const QColor kHalt(0xd0, 0x2f, 0x3c);      // stop, breakpoints, disconnect, errors
const QColor kPause(0xe0, 0x8e, 0x0b);     // break
const QColor kWindow(0x4a, 0x5a, 0x8c);    // the docking windows

const std::map<QString, QColor>& colours()
{
    static const std::map<QString, QColor> map = {
        {"document-new", kFile}, {"document-open", kFile}, {"document-save", kFile}, {"document-save-all", kFile},
        {"document-save-as", kFile}, {"document-print", kFile}, {"folder-new", kFile}, {"folder-open", kFile},
        {"edit-cut", kClipboard}, {"edit-copy", kClipboard}, {"edit-paste", kClipboard},
        {"edit-find", kClipboard}, {"edit-find-replace", kClipboard},
        {"edit-find-project", kClipboard},
        {"edit-undo", kHistory}, {"edit-redo", kHistory}, {"media-playlist-repeat", kHistory}, {"system-run", kHistory},
        {"run-build-file", kBuild}, {"run-build", kBuild},
        {"go-down", kBoard}, {"view-refresh", kBoard}, {"debug-step-into", kBoard}, {"debug-step-over", kBoard},
        {"debug-step-out", kBoard},
        {"media-playback-start", kGo}, {"network-connect", kGo},
        {"media-playback-stop", kHalt}, {"media-record", kHalt}, {"network-disconnect", kHalt},
        {"errorprev", kHalt}, {"errornext", kHalt},
        {"media-playback-pause", kPause},
        {"view-list-tree", kWindow}, {"view-list-text", kWindow}, {"dialog-memory", kWindow},
        {"code-variable", kWindow}, {"table", kWindow}, {"format-list-ordered", kWindow},
    };
    return map;
}

QColor colourOf(const QString& name)
{
    auto it = colours().find(name);
    return it == colours().end() ? QColor(QString::fromLatin1(kThemeTextColour)) : it->second;
}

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

QIcon CommandIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QString iconName = QString::fromLatin1(name);
    const QByteArray colour = colourOf(iconName).name().toLatin1();
    QIcon icon;
    for (int pixels : kSizes) {
        QFile file(themeFile(iconName, pixels));
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray svg = file.readAll();
        svg.replace(kThemeTextColour, colour);
        const QImage image = render(svg, pixels);
        if (image.isNull())
            continue;
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(disabledOf(image)), QIcon::Disabled);
    }
    if (icon.isNull() && fallback != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(fallback);
    return icon;
}

} // namespace ide
