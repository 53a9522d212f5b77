#include "ide/shell/CommandIcons.h"

#include "platform/ui/ReadableColours.h"

#include <QAction>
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
// The theme's marks of warning and of highlight (a breakpoint's dot, a step's arrow), drawn in
// fixed colours; they are made to stand out from the toolbar as the command's colour is.
const char* const kThemeMarkColours[] = {"#da4453", "#3daee9", "#1d99f3"};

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

// How far a picture stands out from the toolbar and its buttons: 3:1 and some more, so that
// a checked or pressed button, which the style draws a shade lighter or darker, keeps 3:1.
constexpr double kToolbarContrast = 3.5;

// The colour as near as it can be that stands out from the toolbar and its buttons.
QColor standingOut(const QColor& colour, const QPalette& palette)
{
    return platform::visiblePicture(platform::visiblePicture(colour, palette.color(QPalette::Window), kToolbarContrast),
                                    palette.color(QPalette::Button), kToolbarContrast);
}

// The command's colour, standing out from the toolbar and its buttons on the palette.
QColor colourOf(const QString& name, const QPalette& palette)
{
    auto it = colours().find(name);
    return standingOut(it == colours().end() ? QColor(QString::fromLatin1(kThemeTextColour)) : it->second, palette);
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

// The properties of an action that keep what its picture is made from.
constexpr const char* kIconName = "tessalyIconName";
constexpr const char* kIconFallback = "tessalyIconFallback";

// The disabled picture: the same shape in a grey near the toolbar's own colour, half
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

QIcon CommandIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QString iconName = QString::fromLatin1(name);
    const QPalette palette = QApplication::palette();
    const QByteArray colour = colourOf(iconName, palette).name().toLatin1();
    const bool dark = platform::isDarkPalette(palette);
    QIcon icon;
    for (int pixels : kSizes) {
        const ThemeDrawing drawing = themeFile(iconName, pixels);
        QFile file(drawing.path);
        if (drawing.path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        QByteArray svg = file.readAll();
        svg.replace(kThemeTextColour, colour);
        for (const char* mark : kThemeMarkColours) {
            const QByteArray seen = standingOut(QColor(QString::fromLatin1(mark)), palette).name().toLatin1();
            svg.replace(QByteArray(mark), seen);
            svg.replace(QByteArray(mark).toUpper(), seen);
        }
        const QImage image = render(svg, drawing.size, pixels);
        if (image.isNull())
            continue;
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(image), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(disabledOf(image, dark)), QIcon::Disabled);
    }
    if (icon.isNull() && fallback != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(fallback);
    return icon;
}

void SetCommandIcon(QAction* action, const char* name, QStyle::StandardPixmap fallback)
{
    action->setProperty(kIconName, QByteArray(name));
    action->setProperty(kIconFallback, static_cast<int>(fallback));
    action->setIcon(CommandIcon(name, fallback));
}

void RecolourCommandIcons(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        const QVariant name = action->property(kIconName);
        if (name.isValid())
            action->setIcon(CommandIcon(name.toByteArray().constData(),
                                        static_cast<QStyle::StandardPixmap>(action->property(kIconFallback).toInt())));
    }
}

} // namespace ide
