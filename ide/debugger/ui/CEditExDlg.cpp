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

namespace {

// The edits take at most as many characters as the old dialog read.
constexpr int kEntryLength = 14;

} // namespace

CEditExDlg::CEditExDlg(int byteCount, uint32_t value, const std::string& title, QWidget* parent)
    : QDialog(parent), m_byteCount(std::clamp(byteCount, 1, 4)), m_value(value & BitEditorMaxValue(m_byteCount)),
      m_hex(new QLineEdit(this)), m_decimal(new QLineEdit(this)), m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)), m_note(new QLabel(this))
{
    setWindowTitle(QString::fromStdString(title));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    setFont(fixed);

    m_hex->setObjectName(QStringLiteral("Edit%1").arg(kHexEditId));
    m_decimal->setObjectName(QStringLiteral("Edit%1").arg(kDecimalEditId));
    for (QLineEdit* edit : {m_hex, m_decimal})
        edit->setMaxLength(kEntryLength);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_hex, &QLineEdit::textEdited, this, [this] { OnEntryEdited(m_hex, 16); });
    connect(m_decimal, &QLineEdit::textEdited, this, [this] { OnEntryEdited(m_decimal, 10); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("HEX:"), this));
    top->addWidget(m_hex);
    top->addWidget(new QLabel(QStringLiteral("DEC:"), this));
    top->addWidget(m_decimal);
    top->addStretch(1);
    top->addWidget(m_cancel);
    top->addWidget(m_ok);

    // Bit 0 stands on the right: bit i in column count - 1 - i.
    const int count = 8 * m_byteCount;
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    // The names stand on a green strip under the buttons.
    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(64, 160, 64));
    green.setColor(QPalette::WindowText, Qt::black);
    const int cell = std::max(16, fontMetrics().horizontalAdvance(QStringLiteral("00")) + 4);
    m_bits.resize(count);
    m_names.resize(count);
    for (int column = 0; column < count; ++column) {
        const int bit = count - 1 - column;
        auto* number = new QLabel(QString::number(bit), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 0, column);
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Bit%1").arg(kFirstBitId + bit));
        button->setFixedWidth(cell);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, bit] { OnBitClicked(bit); });
        grid->addWidget(button, 1, column);
        m_bits[bit] = button;
        auto* name = new QLabel(this);
        name->setAlignment(Qt::AlignCenter);
        name->setAutoFillBackground(true);
        name->setPalette(green);
        name->hide();
        grid->addWidget(name, 2, column);
        m_names[bit] = name;
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid);
    layout->addWidget(m_note);
    m_note->hide();
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ShowValue(nullptr);
}

void CEditExDlg::SetBitNames(const std::string& text)
{
    const int count = static_cast<int>(m_bits.size());
    const int length = static_cast<int>(text.size());
    for (int bit = 0; bit < count; ++bit) {
        const char c = bit < length ? text[length - 1 - bit] : '_';
        m_names[bit]->setText(c == '_' ? QString() : QString(QLatin1Char(c)));
        m_names[bit]->setVisible(!text.empty());
    }
}

QPushButton* CEditExDlg::BitButton(int bit) const
{
    return bit >= 0 && bit < static_cast<int>(m_bits.size()) ? m_bits[bit] : nullptr;
}

QLabel* CEditExDlg::BitNameLabel(int bit) const
{
    return bit >= 0 && bit < static_cast<int>(m_names.size()) ? m_names[bit] : nullptr;
}

QString CEditExDlg::Note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void CEditExDlg::OnBitClicked(int bit)
{
    m_value = ToggleBit(m_value, bit);
    SetRefusal({}, false);
    ShowValue(nullptr);
}

void CEditExDlg::OnEntryEdited(QLineEdit* edit, int base)
{
    const BitEntry entry = ParseBitEntry(edit->text().toStdString(), base, m_byteCount);
    switch (entry.status) {
    case BitEntryStatus::kValue:
        m_value = entry.value;
        SetRefusal({}, false);
        ShowValue(edit);
        return;
    case BitEntryStatus::kEmpty:
        SetRefusal(QStringLiteral("Type a value."), false);
        return;
    case BitEntryStatus::kInvalid:
        SetRefusal(base == 16 ? QStringLiteral("Not a hexadecimal number.") : QStringLiteral("Not a decimal number."),
                   true);
        return;
    case BitEntryStatus::kTooLarge:
        SetRefusal(QStringLiteral("The value does not fit in %1 bits.").arg(8 * m_byteCount), true);
        return;
    }
}

void CEditExDlg::ShowValue(const QLineEdit* typing)
{
    for (int bit = 0; bit < static_cast<int>(m_bits.size()); ++bit)
        m_bits[bit]->setText((m_value >> bit) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (typing != m_hex)
        m_hex->setText(QString::fromStdString(BitEntryHexText(m_value)));
    if (typing != m_decimal)
        m_decimal->setText(QString::fromStdString(BitEntryDecimalText(m_value)));
}

void CEditExDlg::SetRefusal(const QString& note, bool beep)
{
    if (beep)
        QApplication::beep();
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    m_ok->setEnabled(note.isEmpty());
}
