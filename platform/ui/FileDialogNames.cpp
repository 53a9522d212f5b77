/*
 * Parses a file dialog's filter and its name-box text with regular expressions; filterExtension
 * builds on filterPatterns.
 */
#include "platform/ui/FileDialogNames.h"

#include <QRegularExpression>

namespace platform {

QStringList filterPatterns(const QString& nameFilter)
{
    // Only the first parenthesised group counts: "C Files (*.c *.h)" gives "*.c *.h".
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\(([^)]*)\\)")).match(nameFilter);
    const QString patterns = m.hasMatch() ? m.captured(1) : nameFilter;
    return patterns.split(QRegularExpression(QStringLiteral("[ ;]")), Qt::SkipEmptyParts);
}

QString filterExtension(const QString& nameFilter)
{
    const QStringList patterns = filterPatterns(nameFilter);
    if (patterns.isEmpty() || !patterns.front().startsWith(QLatin1String("*.")))
        return {};
    const QString extension = patterns.front().mid(2);
    // A wildcard or bracket after "*." means no single extension: "*.*" gives "*", and "*.c*"
    // gives "c*", so both return empty.
    if (extension.contains(QRegularExpression(QStringLiteral("[*?\\[]"))))
        return {};
    return extension;
}

QStringList typedFileNames(const QString& text)
{
    // Without quotes the trimmed text is one name: "  a.c " gives "a.c", and blank text gives no
    // name.
    if (!text.contains(QLatin1Char('"'))) {
        const QString name = text.trimmed();
        return name.isEmpty() ? QStringList() : QStringList{name};
    }
    QStringList names;
    const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Empty quotes ("") add no name.
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace platform
