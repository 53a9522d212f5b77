#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool shellOpen(const std::string& target)
{
    const QString text = QString::fromStdString(target).trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return QDesktopServices::openUrl(url);
    const QString path = scheme == QLatin1String("file") ? url.toLocalFile() : text;
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace platform
