#include "ide/settings/ui/FontChoice.h"

#include "ide/settings/ui/LogFontConversion.h"

#include <QFontDialog>
#include <QLineEdit>

std::optional<LOGFONT> AskFixedPitchFont(const LOGFONT& current, QWidget* parent)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, LogFontToQFont(current), parent, QString(),
                                              QFontDialog::MonospacedFonts);
    if (!ok)
        return std::nullopt;
    return QFontToLogFont(chosen, current);
}

QLineEdit* MakeFontSample(QWidget* parent)
{
    auto* sample = new QLineEdit(QString::fromLatin1(kFontSample), parent);
    sample->setReadOnly(true);
    return sample;
}

void ShowFontSample(QLineEdit* sample, const LOGFONT& font)
{
    sample->setFont(LogFontToQFont(font));
}
