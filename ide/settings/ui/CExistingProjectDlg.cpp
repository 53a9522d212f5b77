/*
 * Offers the projects that already hold a compiled file, in the order given, with Open (checked)
 * or Create as the choice. accept ends the dialog with kCreateNewProject for Create. For Open, it
 * stores the selected entry in chosen_.
 */
#include "ide/settings/ui/CExistingProjectDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ide {

CExistingProjectDlg::CExistingProjectDlg(const std::vector<std::string>& projects, QWidget* parent)
    : QDialog(parent), projects_(projects), list_(new QListWidget(this)),
      open_(new QRadioButton(QStringLiteral("&Open existing project"), this)),
      create_(new QRadioButton(QStringLiteral("&Create new project"), this))
{
    setWindowTitle(QStringLiteral("Project"));
    for (const std::string& p : projects_)
        list_->addItem(QString::fromStdString(p));
    open_->setChecked(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("The file you are trying to compile already belongs to the following &projects :"), this);
    label->setBuddy(list_);
    layout->addWidget(label);
    layout->addWidget(list_);
    layout->addWidget(open_);
    layout->addWidget(create_);
    layout->addWidget(buttons);
}

void CExistingProjectDlg::accept()
{
    if (create_->isChecked()) {
        // done with this code, rather than accept, lets the caller tell creation apart from the
        // Accepted and Rejected results.
        done(kCreateNewProject);
        return;
    }
    const int row = list_->currentRow();
    // With Open and no selected row, the dialog simply stays open, with no message.
    if (row < 0 || !list_->currentItem() || !list_->currentItem()->isSelected())
        return;
    // The row indexes projects_ directly, because the list was filled from it in order and is not
    // sorted.
    chosen_ = projects_[static_cast<std::size_t>(row)];
    QDialog::accept();
}

} // namespace ide
