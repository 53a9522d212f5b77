/*
 * Gives every settings page its shared helpers: a modified flag that signals only on change,
 * watches that set it from user actions, and builders for the form layout, labelled edits and
 * check boxes.
 */
#include "ide/settings/ui/CProjectPropertyPage.h"

#include "platform/ui/WholeValueEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ide {

void CProjectPropertyPage::SetModified(bool modified)
{
    // Repeated calls with the same value emit nothing, so the sheet re-checks its Apply button
    // only on real changes.
    if (modified == modified_)
        return;
    modified_ = modified;
    emit modifiedChanged(modified);
}

// textEdited, clicked and activated are sent for the user's actions only, so a page that fills its
// controls with setText or setCurrentIndex stays unmodified.
void CProjectPropertyPage::Watch(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

void CProjectPropertyPage::Watch(QAbstractButton* button)
{
    connect(button, &QAbstractButton::clicked, this, [this] { SetModified(true); });
}

void CProjectPropertyPage::Watch(QComboBox* list)
{
    connect(list, &QComboBox::activated, this, [this] { SetModified(true); });
    // An editable combo box also counts typing in its edit as a change.
    if (list->isEditable())
        connect(list->lineEdit(), &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

QFormLayout* CProjectPropertyPage::AddForm()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The stretch below the form keeps the rows at the top of a tall page.
    layout->addStretch();
    return form;
}

QLineEdit* CProjectPropertyPage::AddEdit(QFormLayout* form, const char* id, const char* label, const char* tip,
                                         QWidget* beside)
{
    auto* edit = new QLineEdit(this);
    platform::takeValuesOfAnyLength(edit);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setToolTip(QString::fromUtf8(tip));
    if (beside) {
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(beside);
        // With a widget beside the edit, the row needs its own label, made the edit's buddy so the
        // label's shortcut key still focuses the edit.
        auto* name = new QLabel(QString::fromUtf8(label), this);
        name->setBuddy(edit);
        form->addRow(name, row);
    } else {
        form->addRow(QString::fromUtf8(label), edit);
    }
    Watch(edit);
    return edit;
}

QCheckBox* CProjectPropertyPage::MakeCheckBox(const char* id, const char* label, const char* tip)
{
    auto* box = new QCheckBox(QString::fromUtf8(label), this);
    box->setObjectName(QString::fromLatin1(id));
    box->setToolTip(QString::fromUtf8(tip));
    Watch(box);
    return box;
}

std::string CProjectPropertyPage::text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

} // namespace ide
