#include "panel/ui/PanelPictures.h"

#include "platform/ui/ThemeIcons.h"

#include <QWidget>

namespace brevik {

QIcon PanelPicture(const QWidget& widget, const char* name)
{
    return platform::themeIcon(QString::fromLatin1(name), widget.palette(), widget.palette().color(widget.foregroundRole()));
}

QIcon PanelPicture(const QWidget& widget, const char* name, QStyle::StandardPixmap fallback)
{
    const QIcon icon = PanelPicture(widget, name);
    return icon.isNull() ? widget.style()->standardIcon(fallback) : icon;
}

} // namespace brevik
