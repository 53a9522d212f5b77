// Finding the letters (mnemonics) that Alt and one key cannot tell apart: two items of one
// menu, or two labelled controls a window shows at once, with the same letter. A menu then
// only highlights the first on a press, and a dialog only moves the focus; a label whose
// letter belongs to no control does nothing. Each finding names the texts, for the message
// of a failing test.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace testsupport {

// The letter Alt picks a text by ("Sav&e All" gives E), the way Qt's menus and shortcuts read
// it; 0 for a text without one.
inline int menuLetter(const QString& text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? 0 : (mnemonic[0].toCombined() & ~Qt::KeyboardModifierMask);
}

// One text with a letter and the place it stands in (for the message).
struct LetteredText {
    QString text;
    QString place;
};

// Every letter that two or more of the texts share, as "place: "A&b", "&Bc" share B".
inline void addLetterClashes(const QString& where, const std::vector<LetteredText>& texts, std::vector<std::string>& out)
{
    std::map<int, std::vector<const LetteredText*>> byLetter;
    for (const LetteredText& t : texts)
        if (int letter = menuLetter(t.text))
            byLetter[letter].push_back(&t);
    for (const auto& [letter, same] : byLetter) {
        if (same.size() < 2)
            continue;
        QStringList names;
        for (const LetteredText* t : same)
            names << QStringLiteral("\"%1\"%2").arg(t->text, t->place.isEmpty() ? QString() : " (" + t->place + ")");
        out.push_back(QStringLiteral("%1: %2 share %3").arg(where, names.join(", "), QChar(letter)).toStdString());
    }
}

// The items of a menu as it shows them once it opens (its update handlers run on the opening),
// and of every submenu, down the tree; seen: the menus walked already.
inline void addMenuClashes(QMenu* menu, const QString& where, std::vector<std::string>& out, std::set<QMenu*>& seen)
{
    if (!seen.insert(menu).second)
        return;
    emit menu->aboutToShow();
    std::vector<LetteredText> texts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        texts.push_back({a->text(), {}});
        if (QMenu* sub = a->menu())
            addMenuClashes(sub, where + " > " + QString(sub->title()).remove('&'), out, seen);
    }
    emit menu->aboutToHide();
    addLetterClashes(where, texts, out);
}

// The menu bar's titles and every menu under it, then every other menu the window holds (the
// context menus of its parts).
inline std::vector<std::string> menuClashes(QWidget* window, QMenuBar* bar)
{
    std::vector<std::string> out;
    std::set<QMenu*> seen;
    if (bar) {
        std::vector<LetteredText> titles;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            titles.push_back({a->text(), {}});
            if (QMenu* menu = a->menu())
                addMenuClashes(menu, QString(menu->title()).remove('&'), out, seen);
        }
        addLetterClashes(QStringLiteral("menu bar"), titles, out);
    }
    for (QMenu* menu : window->findChildren<QMenu*>())
        addMenuClashes(menu, QStringLiteral("context menu of ") + menu->parent()->metaObject()->className(), out, seen);
    return out;
}

namespace detail {

// The pages a widget stands on, outermost first: only widgets on the same pages (or on
// none) show together. Nothing when the widget (or a widget above it) is hidden for good
// rather than by a page change.
inline bool pagesOf(const QWidget* w, const QWidget* window, std::vector<const QWidget*>& pages)
{
    for (; w && w != window; w = w->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
        if (page)
            pages.insert(pages.begin(), w);
        else if (w->isHidden() && !qobject_cast<const QDockWidget*>(w)) // a docking window comes and goes
            return false;
    }
    return true;
}

inline bool showTogether(const std::vector<const QWidget*>& a, const std::vector<const QWidget*>& b)
{
    const size_t n = std::min(a.size(), b.size());
    return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

inline QString describe(const QWidget* w)
{
    return QString::fromLatin1(w->metaObject()->className());
}

} // namespace detail

// The labelled controls of a window (a dialog, every page of its tabs, or a main window's
// bars): buttons and check boxes, labels with their buddies, group boxes and tabs; two that
// can show at the same time must not share a letter, and a label's letter needs a buddy.
// Disabled controls count: they may be enabled while the window is open. extra: texts that
// share the window's letters too (a main window's menu bar titles).
inline std::vector<std::string> windowLetterClashes(QWidget* window, const std::vector<LetteredText>& extra = {})
{
    struct Control {
        LetteredText text;
        std::vector<const QWidget*> pages;
    };
    std::vector<Control> controls;
    std::vector<std::string> out;
    const QString name = window->windowTitle().isEmpty() ? detail::describe(window) : window->windowTitle();
    for (const LetteredText& t : extra)
        controls.push_back({t, {}});
    const auto add = [&](const QWidget* w, const QString& text) {
        std::vector<const QWidget*> pages;
        if (detail::pagesOf(w, window, pages) && menuLetter(text))
            controls.push_back({{text, detail::describe(w)}, pages});
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window)
            continue; // a menu or another window of its own
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            add(button, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            add(group, group->title());
        else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs, tabs->tabText(i));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->textFormat() == Qt::RichText || !menuLetter(label->text()))
                continue;
            if (!label->buddy())
                out.push_back(QStringLiteral("%1: label \"%2\" has a letter but no control it leads to")
                                  .arg(name, label->text())
                                  .toStdString());
            else
                add(label, label->text());
        }
    }
    // In the order of their texts, so a finding reads the same however the window was built.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Control& a, const Control& b) { return a.text.text < b.text.text; });
    // Every set of controls that show together: those on the same pages, and those beside.
    std::vector<std::vector<const QWidget*>> scopes{{}};
    for (const Control& c : controls)
        if (std::find(scopes.begin(), scopes.end(), c.pages) == scopes.end())
            scopes.push_back(c.pages);
    std::vector<std::string> found;
    for (const auto& scope : scopes) {
        std::vector<LetteredText> texts;
        for (const Control& c : controls)
            if (detail::showTogether(c.pages, scope) && c.pages.size() <= scope.size())
                texts.push_back(c.text);
        addLetterClashes(name, texts, found);
    }
    // A clash of controls beside the pages shows once, not once per page.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.insert(out.end(), found.begin(), found.end());
    return out;
}

} // namespace testsupport
