#include "ide/settings/ui/FontChoice.h"

#include "ide/settings/ui/LogFontConversion.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>

namespace ide {

std::optional<LOGFONT> AskFixedPitchFont(const LOGFONT& current, QWidget* parent)
{
    QFontDialog dialog(parent);
    dialog.setOption(QFontDialog::MonospacedFonts);
    // The face and style the machine shows the stored font in, so that the dialog opens on
    // what the editor shows rather than on a style of its own choosing.
    QFont stored = LogFontToQFont(current);
    const QFontInfo shown(stored);
    stored.setFamily(shown.family());
    stored.setStyleName(shown.styleName());
    dialog.setCurrentFont(stored);
    // OK on what the dialog first shows, untouched, is no choice: the stored font stays as it
    // is (its face name, say "Courier", is not the name of the face the machine gives).
    const QFont first = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    if (chosen == first)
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

} // namespace ide
