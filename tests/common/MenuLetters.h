// Finding the letters (mnemonics) that Alt and one key cannot tell apart: two items of one
// menu, or two labelled controls a window shows at once, with the same letter. A menu then
// only highlights the first on a press, and a dialog only moves the focus; a label whose
// letter belongs to no control does nothing. Finding too the items and labelled controls
// that Alt cannot reach at all, having no letter. Each finding names the texts, for the
// message of a failing test.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <functional>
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

// A text as a menu, a tab or a button draws it: "&&" as "&", the lone "&" that marks the
// letter gone.
inline QString shownText(const QString& text)
{
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            shown += text[i];
        else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            shown += text[++i];
    }
    return shown;
}

// The findings one to a line, for a test's message (however many there are).
inline std::string findingLines(const std::vector<std::string>& findings)
{
    std::string lines;
    for (const std::string& f : findings)
        lines += f + '\n';
    return lines;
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

// What a walk of menus sees: where a menu stands ("File > Recent") and its items' texts as it
// shows them.
using MenuVisit = std::function<void(const QString& where, const std::vector<LetteredText>& texts)>;

// The items of a menu as it shows them once it opens (its update handlers run on the opening),
// and of every submenu, down the tree, each submenu before the menu that holds it; seen: the
// menus walked already.
inline void walkMenu(QMenu* menu, const QString& where, const MenuVisit& visit, std::set<QMenu*>& seen)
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
            walkMenu(sub, where + " > " + QString(sub->title()).remove('&'), visit, seen);
    }
    emit menu->aboutToHide();
    visit(where, texts);
}

// Every menu under the menu bar, then the bar's titles, then every other menu the window holds
// (the context menus of its parts).
inline void walkMenus(QWidget* window, QMenuBar* bar, const MenuVisit& visit)
{
    std::set<QMenu*> seen;
    if (bar) {
        std::vector<LetteredText> titles;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible())
                continue;
            titles.push_back({a->text(), {}});
            if (QMenu* menu = a->menu())
                walkMenu(menu, QString(menu->title()).remove('&'), visit, seen);
        }
        visit(QStringLiteral("menu bar"), titles);
    }
    for (QMenu* menu : window->findChildren<QMenu*>())
        walkMenu(menu, QStringLiteral("context menu of ") + menu->parent()->metaObject()->className(), visit, seen);
}

// The letters that two items of one menu share.
inline std::vector<std::string> menuClashes(QWidget* window, QMenuBar* bar)
{
    std::vector<std::string> out;
    walkMenus(window, bar, [&](const QString& where, const std::vector<LetteredText>& texts) { addLetterClashes(where, texts, out); });
    return out;
}

// The items that have no letter, as "File: "Break" has no letter".
inline std::vector<std::string> menuItemsWithoutLetters(QWidget* window, QMenuBar* bar)
{
    std::vector<std::string> out;
    walkMenus(window, bar, [&](const QString& where, const std::vector<LetteredText>& texts) {
        for (const LetteredText& t : texts)
            if (!menuLetter(t.text))
                out.push_back(QStringLiteral("%1: \"%2\" has no letter").arg(where, t.text).toStdString());
    });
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

namespace detail {

// A control the Tab key reaches that shows no label of its own (an edit, a list, a spin box):
// the label before it is its label.
inline bool isUnlabelledInput(const QWidget* w)
{
    return w && !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLabel*>(w) &&
           (w->focusPolicy() & Qt::TabFocus);
}

inline QWidget* firstWidget(QLayoutItem* item)
{
    if (!item)
        return nullptr;
    if (QWidget* w = item->widget())
        return w;
    if (QLayout* layout = item->layout())
        for (int i = 0; i < layout->count(); ++i)
            if (QWidget* w = firstWidget(layout->itemAt(i)))
                return w;
    return nullptr;
}

// The widget a label stands before in its layout: to its right in a grid or a form, next in
// a row or a column.
inline QWidget* widgetAfter(const QWidget* label, const QWidget* window)
{
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        const int index = layout->indexOf(label);
        if (index < 0)
            continue;
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            return firstWidget(grid->itemAtPosition(row, column + columns));
        }
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::FieldRole;
            form->getItemPosition(index, &row, &role);
            return role == QFormLayout::LabelRole ? firstWidget(form->itemAt(row, QFormLayout::FieldRole)) : nullptr;
        }
        return firstWidget(layout->itemAt(index + 1));
    }
    return nullptr;
}

// OK, Cancel and Close (of a button box, or by those names): Return and Escape press them.
inline bool pressedByReturnOrEscape(const QAbstractButton* button)
{
    const QString text = shownText(button->text());
    if (text == QLatin1String("OK") || text == QLatin1String("Cancel") || text == QLatin1String("Close"))
        return true;
    const auto* box = qobject_cast<const QDialogButtonBox*>(button->parentWidget());
    if (!box)
        return false;
    const QDialogButtonBox::StandardButton standard = box->standardButton(const_cast<QAbstractButton*>(button));
    return standard == QDialogButtonBox::Ok || standard == QDialogButtonBox::Cancel || standard == QDialogButtonBox::Close;
}

} // namespace detail

// The labelled controls of a dialog that Alt cannot reach: a button or a check box whose text
// has no letter (but OK, Cancel and Close, which Return and Escape press), and a label without
// a letter that leads to a control (its buddy, or the edit or list it stands before). The
// controls passed over are those skip is true of.
inline std::vector<std::string> controlsWithoutLetters(QWidget* window,
                                                       const std::function<bool(const QWidget*)>& skip = {})
{
    std::vector<std::string> out;
    const QString name = window->windowTitle().isEmpty() ? detail::describe(window) : window->windowTitle();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        std::vector<const QWidget*> pages;
        if (w->window() != window || !detail::pagesOf(w, window, pages) || (skip && skip(w)))
            continue; // another window's, hidden for good, or passed over
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            auto* tool = qobject_cast<QToolButton*>(button);
            if (button->text().isEmpty() || menuLetter(button->text()) || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) ||
                detail::pressedByReturnOrEscape(button))
                continue;
            out.push_back(QStringLiteral("%1: %2 \"%3\" has no letter").arg(name, detail::describe(button), button->text()).toStdString());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (rich || label->text().isEmpty() || menuLetter(label->text()))
                continue;
            const QWidget* control = label->buddy() ? label->buddy() : detail::widgetAfter(label, window);
            if (detail::isUnlabelledInput(control))
                out.push_back(QStringLiteral("%1: label \"%2\" of %3 has no letter")
                                  .arg(name, label->text(), detail::describe(control))
                                  .toStdString());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace testsupport
