// The "Open As" question of a HEX file: as text (the default) or as disassembly, which makes
// an 8051 assembler project of the file's bytes.
#pragma once

#include <QDialog>

class QPushButton;

namespace ide {

class COpenHexAsDisassmDlg : public QDialog {
    Q_OBJECT
public:
    explicit COpenHexAsDisassmDlg(QWidget* parent = nullptr);

    // After OK: true when "Open As Disassembly" closed the dialog.
    bool OpenAsDisassembly() const { return openAsDisassembly_; }

    QPushButton* TextButton() const { return textButton_; }
    QPushButton* DisassemblyButton() const { return disassemblyButton_; }

private:
    void Choose(bool disassembly);

    bool openAsDisassembly_ = false;
    QPushButton* textButton_;
    QPushButton* disassemblyButton_;
};

} // namespace ide
