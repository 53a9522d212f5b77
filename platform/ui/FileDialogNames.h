// The names a file dialog's filter stands for: its patterns ("C Files (*.c *.h)" holds *.c
// and *.h) and the extension it gives a file saved with it; and the names typed into its
// name box.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The patterns in the filter's parentheses (the whole text when it has none), split at blanks
// and ";".
QStringList filterPatterns(const QString& nameFilter);

// The extension of the filter's first pattern when that is a plain "*.ext", without its dot
// ("c" of "*.c *.h"); empty for a filter of every file ("*", "*.*").
QString filterExtension(const QString& nameFilter);

// The names in a file dialog's name box: each one in double quotes ("y.c" "x.asm"), or the
// whole text, blanks at its ends left out, when it holds no quote.
QStringList typedFileNames(const QString& text);

} // namespace platform
