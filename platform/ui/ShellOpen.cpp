/*
 * Turns a target string into a desktop "open". shellOpenFile separates web and mail links from
 * local paths. shellOpen uses that split: it hands links straight to QDesktopServices, and opens a
 * path only if it exists. hasDesktopHandler asks xdg-mime which program is the default for the
 * file's MIME type.
 */
#include "platform/ui/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QUrl>

namespace platform {

std::string shellOpenFile(const std::string& target)
{
    const QString text = QString::fromStdString(target).trimmed();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return {};
    return (scheme == QLatin1String("file") ? url.toLocalFile() : text).toStdString();
}

bool shellOpen(const std::string& target)
{
    const QString text = QString::fromStdString(target).trimmed();
    if (text.isEmpty())
        return false;
    const QString path = QString::fromStdString(shellOpenFile(target));
    if (path.isEmpty())
        return QDesktopServices::openUrl(QUrl(text));
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool hasDesktopHandler(const std::string& path)
{
    // A question, not an opening: a desktop that takes longer than this to answer has none
    // that would show the file promptly either.
    constexpr int kAnswerLimitMs = 3000;
    const QString type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    // A time-out, a crash or a non-zero exit all count as no handler.
    if (!query.waitForFinished(kAnswerLimitMs) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

} // namespace platform
