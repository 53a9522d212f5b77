/*
 * Maps the look commands 210-218 to their menu texts and to a Qt style with a button and window
 * colour. It then applies the chosen pair to the whole application.
 */
#include "panel/ui/ApplicationLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace brevik {

namespace {

// The "&" in each menu text marks the letter of its keyboard shortcut.
constexpr ApplicationLookInfo kLooks[] = {
    {210, "S&tandard"},
    {211, "&XP Style"},
    {212, "&Vista Style"},
    {213, "Office 200&3"},
    {214, "Visual Studio.NET 200&5"},
    {215, "&Blue Style"},
    {216, "B&lack Style"},
    {217, "&Silver Style"},
    {218, "&Aqua Style"},
};

// How each look is drawn here: a Qt style and the colour of buttons and windows.
struct LookStyle {
    const char* style;
    QColor button;
    QColor window;
};

LookStyle StyleOf(unsigned command)
{
    // Every look but 210 uses Fusion and differs only in colours; 215 shares the last case with
    // any unknown command.
    switch (command) {
    case 210: return {"Windows", QColor(0xd4, 0xd0, 0xc8), QColor(0xd4, 0xd0, 0xc8)};
    case 211: return {"Fusion", QColor(0xec, 0xe9, 0xd8), QColor(0xec, 0xe9, 0xd8)};
    case 212: return {"Fusion", QColor(0xf0, 0xf0, 0xf0), QColor(0xf0, 0xf0, 0xf0)};
    case 213: return {"Fusion", QColor(0xc3, 0xda, 0xf9), QColor(0xe3, 0xef, 0xff)};
    case 214: return {"Fusion", QColor(0xee, 0xed, 0xe5), QColor(0xf7, 0xf6, 0xf1)};
    case 216: return {"Fusion", QColor(0x53, 0x53, 0x53), QColor(0x3c, 0x3c, 0x3c)};
    case 217: return {"Fusion", QColor(0xd0, 0xd4, 0xdd), QColor(0xe9, 0xec, 0xf1)};
    case 218: return {"Fusion", QColor(0xc9, 0xdb, 0xe6), QColor(0xe4, 0xef, 0xf4)};
    case 215:
    default: return {"Fusion", QColor(0xbf, 0xdb, 0xff), QColor(0xdf, 0xec, 0xfd)};
    }
}

} // namespace

std::span<const ApplicationLookInfo> ApplicationLooks()
{
    return kLooks;
}

void ApplyApplicationLook(unsigned command)
{
    const LookStyle look = StyleOf(command);
    // An unknown style name gives no style, and then only the palette changes.
    if (QStyle* style = QStyleFactory::create(QString::fromLatin1(look.style)))
        QApplication::setStyle(style); // the application takes it, and repolishes every widget
    // QPalette derives its other colour roles from these two colours.
    QApplication::setPalette(QPalette(look.button, look.window));
}

} // namespace brevik
