#include "panel/ui/PanelPictures.h"

#include "platform/ui/ThemeIcons.h"

#include <QApplication>
#include <QWidget>

namespace brevik {

QIcon PanelPicture(const QWidget& widget, const char* name)
{
    // Drawn for the palette the application gives the widget's kind: the look just put into
    // effect, which reaches the widget's own palette only in an event later (until then it
    // holds the desktop's, a dark one perhaps).
    const QPalette palette = QApplication::palette(&widget);
    return platform::themeIcon(QString::fromLatin1(name), palette, palette.color(widget.foregroundRole()));
}

QIcon PanelPicture(const QWidget& widget, const char* name, QStyle::StandardPixmap fallback)
{
    const QIcon icon = PanelPicture(widget, name);
    return icon.isNull() ? widget.style()->standardIcon(fallback) : icon;
}

} // namespace brevik
