/*
 * Collects the access letters a menu already uses, and puts a key's native text after an item's
 * label.
 */
#include "platform/ui/MenuTexts.h"

#include "platform/StringHelpers.h"

#include <QAction>
#include <QMenu>

namespace platform {

std::string menuLetters(const QMenu& menu, const QList<QAction*>& besides)
{
    std::string letters;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || besides.contains(a))
            continue;
        // A submenu's letter is in its menu's title, not in its action's text.
        const QString text = a->menu() ? a->menu()->title() : a->text();
        if (const char letter = labelLetter(text.toStdString()))
            letters += letter;
    }
    return letters;
}

QString withKey(const QString& text, const QKeySequence& key)
{
    return key.isEmpty() ? text : text + QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
}

} // namespace platform
