/*
 * Fills the ASCII chart dialog. AsciiChartRowOf formats one code as decimal, hex and character
 * texts, and the constructor adds a tree item for each code from 0 to 255 in a single call.
 */
#include "ide/shell/tools/CAsciiChartDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace ide {

namespace {

// Names of the control codes 0-31, indexed by code.
constexpr const char* kControlNames[32] = {
    "NULL - Null", "SOH - Start of Header", "STX - Start of Text", "ETX - End of Text",
    "EOT - End of Transmission", "ENQ - Enquiry", "ACK - Acknowledge", "BEL - Bell",
    "BS - Backspace", "HT - Horizontal Tab", "LF - Line Feed", "VT - Vertical Tab",
    "FF - Form Feed", "CR - Carriage Return", "SO - Shift Out", "SI - Shift In",
    "DLE - Data Link Escape", "DC1 - Device Control 1", "DC2 - Device Control 2", "DC3 - Device Control 3",
    "DC4 - Device Control 4", "NAK - Negative Acknowledge", "SYN - Synchronous Idle", "ETB - End Transmission Block",
    "CAN - Cancel", "EM - End of Medium", "SUB - Substitute", "ESC - Escape",
    "FS - File Separator", "GS - Group Separator", "RS - Record Separator", "US - Unit Separator",
};

} // namespace

AsciiChartRow AsciiChartRowOf(int code)
{
    char decimal[8], hex[8];
    // Example: 65 gives " 65", "41" and "A"; 127 and above give an empty character text.
    std::snprintf(decimal, sizeof decimal, "%3d", code);
    std::snprintf(hex, sizeof hex, "%02X", code);
    AsciiChartRow row{decimal, hex, {}};
    if (code >= 0 && code < 32)
        row.character = kControlNames[code];
    else if (code >= 32 && code <= 126)
        row.character = std::string(1, static_cast<char>(code));
    return row;
}

CAsciiChartDlg::CAsciiChartDlg(QWidget* parent) : QDialog(parent), chart_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("135"));
    setWindowTitle(QStringLiteral("ASCII Chart"));
    chart_->setObjectName(QStringLiteral("1022"));
    // A flat list with no expand decorations, and uniform row heights let the view skip measuring
    // each of the 256 rows.
    chart_->setRootIsDecorated(false);
    chart_->setUniformRowHeights(true);
    chart_->setHeaderLabels({QStringLiteral("Decimal"), QStringLiteral("Hex"), QStringLiteral("Character")});
    const int widths[] = {76, 40, 206};
    for (int column = 0; column < 3; ++column)
        chart_->setColumnWidth(column, widths[column]);
    // Items are collected first and added together, not one at a time.
    QList<QTreeWidgetItem*> rows;
    for (int code = 0; code < 256; ++code) {
        const AsciiChartRow row = AsciiChartRowOf(code);
        rows << new QTreeWidgetItem(QStringList{QString::fromStdString(row.decimal), QString::fromStdString(row.hex),
                                                QString::fromStdString(row.character)});
    }
    chart_->addTopLevelItems(rows);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chart_);
    layout->addWidget(buttons);
    // The width is the three column widths summed, plus 60.
    resize(76 + 40 + 206 + 60, 400);
}

} // namespace ide
