// The texts of the menu items a program makes itself: a letter for an item made from a name
// (a user tool, a help page, an open window) that none of the menu's other items has, and the
// key of a context menu's item beside its text, as the frame's menus show theirs.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <string>

class QAction;
class QMenu;

namespace platform {

// The letters (upper case) of the menu's items, separators and those in besides left out.
std::string menuLetters(const QMenu& menu, const QList<QAction*>& besides = {});

// The item's text with its key shown at the menu's right edge ("Cu&t" and Ctrl+X: "Cu&t\tCtrl+X"),
// for an item whose key is handled by the widget the menu belongs to rather than by the item.
QString withKey(const QString& text, const QKeySequence& key);

} // namespace platform
