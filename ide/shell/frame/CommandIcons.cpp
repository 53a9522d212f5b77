/*
 * Makes the pictures of commands from theme icons, each tinted with the colour of its kind of
 * command, which a static table looks up by icon name. SetCommandIcon also stores the name and
 * fallback on the action as dynamic properties. RecolourCommandIcons reads them back and redraws
 * every such action for the palette in force now. CommandIcon uses the style's standard pixmap
 * only when the theme icon is null and a real fallback was given.
 */
#include "ide/shell/frame/CommandIcons.h"

#include "platform/ui/ThemeIcons.h"

#include <QAction>
#include <QApplication>

#include <map>

namespace ide {

namespace {

const QColor kFile(0x1d, 0x6f, 0xb8);      // documents: new, open, save
const QColor kClipboard(0x16, 0x8a, 0x7a); // cut, copy, paste; find and replace
const QColor kHistory(0x7d, 0x3c, 0x98);   // undo, redo; the board's mode
const QColor kBuild(0xd3, 0x54, 0x00);     // compile, build
const QColor kBoard(0x21, 0x80, 0xc8);     // download; restart; stepping
const QColor kGo(0x1e, 0x9e, 0x4a);        // go, connect
const QColor kHalt(0xd0, 0x2f, 0x3c);      // stop, breakpoints, disconnect, errors
const QColor kPause(0xe0, 0x8e, 0x0b);     // break
const QColor kWindow(0x4a, 0x5a, 0x8c);    // the docking windows

// The map is built once, on the first call. Keys are exact icon names, so a name spelled any other
// way gets no colour.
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

// The command's colour; not valid (the theme's own) for a name of no kind.
QColor colourOf(const QString& name)
{
    // Both calls return the same static map, so comparing with its end() is valid.
    auto it = colours().find(name);
    return it == colours().end() ? QColor() : it->second;
}

// The properties of an action that keep what its picture is made from.
constexpr const char* kIconName = "tessalyIconName";
// SetCommandIcon writes these property names and RecolourCommandIcons reads them, so the two must
// stay equal.
constexpr const char* kIconFallback = "tessalyIconFallback";

} // namespace

QIcon CommandIcon(const char* name, QStyle::StandardPixmap fallback)
{
    const QString iconName = QString::fromLatin1(name);
    // The palette is read at the moment of the call. An icon made now keeps this palette's colours
    // until RecolourCommandIcons draws it again.
    const QIcon icon = platform::themeIcon(iconName, QApplication::palette(), colourOf(iconName), platform::ThemeMarks::StandingOut);
    // SP_CustomBase, the default, stands for "no fallback". With it, a null theme icon is returned
    // as is.
    if (icon.isNull() && fallback != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(fallback);
    return icon;
}

void SetCommandIcon(QAction* action, const char* name, QStyle::StandardPixmap fallback)
{
    // The name is copied into a QByteArray, so the caller's string need not outlive the call.
    action->setProperty(kIconName, QByteArray(name));
    action->setProperty(kIconFallback, static_cast<int>(fallback));
    action->setIcon(CommandIcon(name, fallback));
}

void RecolourCommandIcons(const QList<QAction*>& actions)
{
    for (QAction* action : actions) {
        // Actions never given a picture by SetCommandIcon have no such property. They get an
        // invalid QVariant and are left untouched.
        const QVariant name = action->property(kIconName);
        if (name.isValid())
            action->setIcon(CommandIcon(name.toByteArray().constData(),
                                        static_cast<QStyle::StandardPixmap>(action->property(kIconFallback).toInt())));
    }
}

} // namespace ide
