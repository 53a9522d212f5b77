// The Go to Line dialog of the source view: one number-only field, OK and Cancel.
#pragma once

#include <QDialog>

#include <string_view>

class QLineEdit;

namespace ide {

class CGotoDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGotoDlg(QWidget* parent = nullptr);

    // The number typed, kept on OK: 0 for an empty text.
    int GetLineNumber() const { return nLineNumber_; }
    QLineEdit* LineEdit() const { return edit_; }

    // The leading decimal number of a text; 0 when it has none.
    static int LeadingNumber(std::string_view text);

    void accept() override;

private:
    QLineEdit* edit_;
    int nLineNumber_ = 0;
};

} // namespace ide
