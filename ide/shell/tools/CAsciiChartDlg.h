// The ASCII chart (Tools > ASCII Chart): one row per code 0 to 255 with its decimal and hex
// forms and its character, the control characters by name.
#pragma once

#include <QDialog>

#include <string>

class QTreeWidget;

namespace ide {

// The three texts of a code's row: "%3d", "%02X", and the control character's name (0-31),
// the character itself (32-126) or nothing (127-255).
struct AsciiChartRow {
    std::string decimal;
    std::string hex;
    std::string character;
};
AsciiChartRow AsciiChartRowOf(int code);

class CAsciiChartDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAsciiChartDlg(QWidget* parent = nullptr);

    QTreeWidget* Chart() const { return chart_; }

private:
    QTreeWidget* chart_;
};

} // namespace ide
