#include "ide/settings/ui/FontChoice.h"

#include "ide/settings/ui/LogFontConversion.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QPushButton>

std::optional<LOGFONT> AskFixedPitchFont(const LOGFONT& current, QWidget* parent)
{
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::MonospacedFonts);
    dialog.setCurrentFont(LogFontToQFont(current));
    // What the dialog first shows is its own pick for the stored font, which may be another
    // face or style when the machine lacks the stored one: OK on that pick, untouched, is
    // no choice, and the stored font stays as it is.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    if (chosen == shown)
        return std::nullopt;
    return QFontToLogFont(chosen, current);
}

FontChoice::FontChoice(QWidget* page, const char* sampleId, const char* buttonId)
    : sample_(new QLineEdit(QString::fromLatin1(kFontSample), page)),
      button_(new QPushButton(QStringLiteral("&Fonts"), page))
{
    sample_->setReadOnly(true);
    sample_->setObjectName(QString::fromLatin1(sampleId));
    button_->setObjectName(QString::fromLatin1(buttonId));
    QObject::connect(button_, &QPushButton::clicked, page, [this, page] {
        if (auto chosen = AskFixedPitchFont(font_, page))
            Choose(*chosen);
    });
}

void FontChoice::Take(const LOGFONT& font)
{
    font_ = font;
    changed_ = false;
}

void FontChoice::Choose(const LOGFONT& font)
{
    if (font == font_)
        return;
    font_ = font;
    changed_ = true;
    Show();
}

void FontChoice::Show()
{
    sample_->setFont(LogFontToQFont(font_));
}
