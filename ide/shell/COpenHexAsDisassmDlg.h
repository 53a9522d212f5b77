// The "Open As" question of a HEX file: as text (the default) or as disassembly, which makes
// an 8051 assembler project of the file's bytes.
#pragma once

#include <QDialog>

class QPushButton;

class COpenHexAsDisassmDlg : public QDialog {
    Q_OBJECT
public:
    explicit COpenHexAsDisassmDlg(QWidget* parent = nullptr);

    // After OK: true when "Open As Disassembly" closed the dialog.
    bool OpenAsDisassembly() const { return m_openAsDisassembly; }

    QPushButton* TextButton() const { return m_textButton; }
    QPushButton* DisassemblyButton() const { return m_disassemblyButton; }

private:
    void Choose(bool disassembly);

    bool m_openAsDisassembly = false;
    QPushButton* m_textButton;
    QPushButton* m_disassemblyButton;
};
