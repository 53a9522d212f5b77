// The bit editor: a value of one or two bytes (up to four) shown as one button per bit,
// bit 0 on the right, with its hexadecimal and decimal texts, each of which may be typed
// into; a bit or an edit changes the others at once. Optionally a letter names each bit,
// the last letter naming bit 0. A text that is not a number or does not fit is refused
// with a beep and a note, and OK waits for a value that fits.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ide {

class CEditExDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHexEditId = 1157;
    static constexpr int kDecimalEditId = 1158;
    static constexpr int kFirstBitId = 1000;

    CEditExDlg(int byteCount, uint32_t value, const std::string& title, QWidget* parent = nullptr);

    // Names of the bits, the last character naming bit 0; "_" leaves a bit unnamed.
    void SetBitNames(const std::string& names);
    // The value after OK (the last value that fitted).
    uint32_t GetValue() const { return value_; }
    int GetByteCount() const { return byteCount_; }

    QLineEdit* HexEdit() const { return hex_; }
    QLineEdit* DecimalEdit() const { return decimal_; }
    QPushButton* BitButton(int bit) const;
    QLabel* BitNameLabel(int bit) const;
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Why the typed text is not taken; empty while it is.
    QString Note() const;

private:
    void OnBitClicked(int bit);
    void OnEntryEdited(QLineEdit* edit, int base);
    // Shows the value on the buttons and in every edit but the one being typed into.
    void ShowValue(const QLineEdit* typing);
    void SetRefusal(const QString& note, bool beep);

    int byteCount_;
    uint32_t value_;
    std::vector<QPushButton*> bits_;
    std::vector<QLabel*> names_;
    QLineEdit* hex_;
    QLineEdit* decimal_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QLabel* note_;
};

} // namespace ide
