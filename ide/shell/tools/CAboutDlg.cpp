#include "ide/shell/tools/CAboutDlg.h"

#include "platform/ui/ShellOpen.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

namespace ide {

namespace {

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

QLabel* makeLink(QWidget* parent, const char* objectName, const QString& text, const std::string& target)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::RichText);
    // Both the target and the shown text are HTML-escaped so that characters like & or quotes in
    // the branding texts cannot break the anchor markup.
    label->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(toQ(target).toHtmlEscaped(), text.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The label is the connection's context, so the handler goes away with it; the clicked href
    // text is what shellOpen receives.
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString& link) { platform::shellOpen(link.toStdString()); });
    return label;
}

} // namespace

std::string AboutVersionText(const std::string& applicationName)
{
    // Example: the name "X" gives "X Version 2.22. Build: 378".
    return applicationName + " Version " + kAboutVersion + ". Build: " + std::to_string(kAboutBuild);
}

std::string AboutLinkTarget(const std::string& scheme, const std::string& address)
{
    // An address containing "://" anywhere, or starting with "mailto:", is returned as is; any
    // other address gets the scheme in front, and an empty address yields the scheme alone.
    const bool hasScheme = address.find("://") != std::string::npos || address.starts_with("mailto:");
    return hasScheme ? address : scheme + address;
}

CAboutDlg::CAboutDlg(const AboutTexts& texts, QWidget* parent)
    : QDialog(parent),
      web_(makeLink(this, "1063", QStringLiteral("Web: %1").arg(toQ(texts.webAddress)),
                    AboutLinkTarget("http://", texts.webAddress))),
      mail_(makeLink(this, "1062", QStringLiteral("E-mail: %1").arg(toQ(texts.emailAddress)),
                     AboutLinkTarget("mailto:", texts.emailAddress)))
{
    setObjectName(QStringLiteral("100"));
    setWindowTitle(QStringLiteral("About %1").arg(toQ(texts.applicationName)));

    // The branding icon stands over the program's own one, which shows without it.
    auto* builtIn = new QLabel(this);
    builtIn->setObjectName(QStringLiteral("1165"));
    const QIcon own = QApplication::windowIcon();
    // Falls back to a standard style icon when the application has no window icon, so the cell is
    // not empty without branding.
    builtIn->setPixmap((own.isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : own).pixmap(32, 32));
    auto* branded = new QLabel(this);
    branded->setObjectName(QStringLiteral("1163"));
    // A branding path that is empty or fails to load as an image leaves the built-in icon shown
    // instead.
    if (QPixmap picture(toQ(texts.icon)); !texts.icon.empty() && !picture.isNull()) {
        branded->setPixmap(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        builtIn->hide();
    } else {
        branded->hide();
    }

    auto* version = new QLabel(toQ(AboutVersionText(texts.applicationName)), this);
    version->setObjectName(QStringLiteral("1000"));
    auto* copyright = new QLabel(toQ(texts.copyright), this);
    copyright->setObjectName(QStringLiteral("1164"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout;
    // Both icons span the four text rows in column 0; the hidden one takes no space in the layout.
    grid->addWidget(builtIn, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(branded, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(version, 0, 1);
    grid->addWidget(copyright, 1, 1);
    grid->addWidget(web_, 2, 1);
    grid->addWidget(mail_, 3, 1);
    // Column 1 takes all the extra width, so the texts stretch and the icon column does not.
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

} // namespace ide
