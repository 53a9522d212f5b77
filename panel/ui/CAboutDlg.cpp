/*
 * Builds the about box: four labels stacked above an OK button, fixed at the size the layout asks
 * for.
 */
#include "panel/ui/CAboutDlg.h"

#include "panel/ui/ProgramInfo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace brevik {

namespace {

constexpr const char* kMakerSite = "https://quelmar.example/";

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), name_(new QLabel(this)), version_(new QLabel(this)), releaseDate_(new QLabel(this)),
      link_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("About %1").arg(QString::fromLatin1(ProgramName)));

    // Rich text lets the label show the address as a link, and external links hand a click to the
    // desktop's browser.
    link_->setTextFormat(Qt::RichText);
    link_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kMakerSite)));
    link_->setOpenExternalLinks(true);
    link_->setToolTip(tr("Visit the Quelmar Electronics web site"));

    // The name, version and release date all come from ProgramInfo.
    name_->setText(QString::fromLatin1(ProgramName));
    version_->setText(QStringLiteral("Version:") + QString::fromLatin1(ProgramVersion));
    releaseDate_->setText(QStringLiteral("Release Date:") + QString::fromLatin1(ProgramReleaseDate));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {name_, version_, releaseDate_, link_})
        layout->addWidget(label);
    layout->addWidget(buttons);
    // Fixing the size to the layout's hint keeps the box from being resized.
    setFixedSize(sizeHint());
}

} // namespace brevik
