/*
 * Keeps one value in value_ and shows it three ways: as one button per bit, as hexadecimal text
 * and as decimal text. A bit click goes through ToggleBit, and a typed text goes through
 * ParseBitEntry. Either path then calls ShowValue, which rewrites every view except the edit being
 * typed into. A text that is not taken leaves value_ at the last value that fitted. SetRefusal
 * then shows the reason in note_ and disables OK until a text fits again.
 */
#include "ide/debugger/ui/CEditExDlg.h"

#include "ide/debugger/BitEditorEntry.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ide {

namespace {

// The edits take at most as many characters as the old dialog read.
constexpr int kEntryLength = 14;

} // namespace

// The byte count is clamped to 1..4 before it is used, so 0 gives one byte and 6 gives four. The
// value's mask can use the clamped byteCount_ only because byteCount_ is declared before value_.
CEditExDlg::CEditExDlg(int byteCount, uint32_t value, const std::string& title, QWidget* parent)
    : QDialog(parent), byteCount_(std::clamp(byteCount, 1, 4)), value_(value & BitEditorMaxValue(byteCount_)),
      hex_(new QLineEdit(this)), decimal_(new QLineEdit(this)), ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)), note_(new QLabel(this))
{
    setWindowTitle(QString::fromStdString(title));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);

    // The object names "Edit1157" and "Edit1158" let the edits be found by their ids.
    hex_->setObjectName(QStringLiteral("Edit%1").arg(kHexEditId));
    decimal_->setObjectName(QStringLiteral("Edit%1").arg(kDecimalEditId));
    for (QLineEdit* edit : {hex_, decimal_})
        edit->setMaxLength(kEntryLength);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires only for user typing, not for setText, so ShowValue writing these edits
    // does not call back into OnEntryEdited.
    connect(hex_, &QLineEdit::textEdited, this, [this] { OnEntryEdited(hex_, 16); });
    connect(decimal_, &QLineEdit::textEdited, this, [this] { OnEntryEdited(decimal_, 10); });

    auto* top = new QHBoxLayout;
    auto* hexLabel = new QLabel(QStringLiteral("&HEX:"), this);
    hexLabel->setBuddy(hex_);
    top->addWidget(hexLabel);
    top->addWidget(hex_);
    auto* decimalLabel = new QLabel(QStringLiteral("&DEC:"), this);
    decimalLabel->setBuddy(decimal_);
    top->addWidget(decimalLabel);
    top->addWidget(decimal_);
    top->addStretch(1);
    top->addWidget(cancel_);
    top->addWidget(ok_);

    // Bit 0 stands on the right: bit i in column count - 1 - i.
    const int count = 8 * byteCount_;
    // With two bytes there are 16 columns: bit 15 sits in column 0 and bit 0 in column 15.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    // The names stand on a green strip under the buttons.
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(64, 160, 64));
    green.setColor(QPalette::WindowText, Qt::black);
    // Each button is as wide as "00" plus 4 pixels, but at least 16.
    const int cell = std::max(16, fontMetrics().horizontalAdvance(QStringLiteral("00")) + 4);
    bits_.resize(count);
    names_.resize(count);
    for (int column = 0; column < count; ++column) {
        const int bit = count - 1 - column;
        auto* number = new QLabel(QString::number(bit), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 0, column);
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Bit%1").arg(kFirstBitId + bit));
        button->setFixedWidth(cell);
        // Without this, a focused bit button would become the default and Enter would toggle a bit
        // instead of pressing OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, bit] { OnBitClicked(bit); });
        grid->addWidget(button, 1, column);
        // bits_ and names_ are indexed by bit number, not by column.
        bits_[bit] = button;
        auto* name = new QLabel(this);
        name->setAlignment(Qt::AlignCenter);
        name->setAutoFillBackground(true);
        name->setPalette(green);
        // The name row stays hidden until SetBitNames gets a non-empty text.
        name->hide();
        grid->addWidget(name, 2, column);
        names_[bit] = name;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(note_);
    note_->hide();
    // The dialog takes its layout's size, so showing or hiding the note or the name row resizes
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowValue(nullptr);
}

void CEditExDlg::SetBitNames(const std::string& text)
{
    const int count = static_cast<int>(bits_.size());
    const int length = static_cast<int>(text.size());
    for (int bit = 0; bit < count; ++bit) {
        // The text is read from its end: with "CZ" and eight bits, bit 0 gets 'Z', bit 1 gets 'C'
        // and bits 2–7 stay unnamed. Characters beyond the bit count are ignored.
        const char c = bit < length ? text[length - 1 - bit] : '_';
        names_[bit]->setText(c == '_' ? QString() : QString(QLatin1Char(c)));
        names_[bit]->setVisible(!text.empty());
    }
}

QPushButton* CEditExDlg::BitButton(int bit) const
{
    return bit >= 0 && bit < static_cast<int>(bits_.size()) ? bits_[bit] : nullptr;
}

QLabel* CEditExDlg::BitNameLabel(int bit) const
{
    return bit >= 0 && bit < static_cast<int>(names_.size()) ? names_[bit] : nullptr;
}

QString CEditExDlg::Note() const
{
    return note_->isHidden() ? QString() : note_->text();
}

void CEditExDlg::OnBitClicked(int bit)
{
    value_ = ToggleBit(value_, bit);
    // A click always yields a valid value, so any refusal from a typed text is cleared.
    SetRefusal({}, false);
    ShowValue(nullptr);
}

void CEditExDlg::OnEntryEdited(QLineEdit* edit, int base)
{
    const BitEntry entry = ParseBitEntry(edit->text().toStdString(), base, byteCount_);
    switch (entry.status) {
    case BitEntryStatus::kValue:
        value_ = entry.value;
        SetRefusal({}, false);
        // The edit being typed into is left as typed, which keeps its cursor and the user's own
        // spelling of the number.
        ShowValue(edit);
        return;
    case BitEntryStatus::kEmpty:
        // An empty edit disables OK without a beep, and value_ keeps its last value.
        SetRefusal(QStringLiteral("Type a value."), false);
        return;
    case BitEntryStatus::kInvalid:
        SetRefusal(base == 16 ? QStringLiteral("Not a hexadecimal number.") : QStringLiteral("Not a decimal number."),
                   true);
        return;
    case BitEntryStatus::kTooLarge:
        // For one byte, the note names 8 bits.
        SetRefusal(QStringLiteral("The value does not fit in %1 bits.").arg(8 * byteCount_), true);
        return;
    }
}

void CEditExDlg::ShowValue(const QLineEdit* typing)
{
    for (int bit = 0; bit < static_cast<int>(bits_.size()); ++bit)
        bits_[bit]->setText((value_ >> bit) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (typing != hex_)
        hex_->setText(QString::fromStdString(BitEntryHexText(value_)));
    if (typing != decimal_)
        decimal_->setText(QString::fromStdString(BitEntryDecimalText(value_)));
}

void CEditExDlg::SetRefusal(const QString& note, bool beep)
{
    if (beep)
        QApplication::beep();
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    // OK is enabled exactly while no note is shown.
    ok_->setEnabled(note.isEmpty());
}

} // namespace ide
