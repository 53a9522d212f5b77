/*
 * Edits COptions::terminal through copies kept on the page. SetOptions copies the serial choice,
 * flow, log settings, encoding and font in, OnInitDialog puts them into the controls, and
 * TakeControls reads them back. ApplyOptions writes them into options_ and hands the result to the
 * sheet's host. OnKillActive refuses to leave the page until a port is chosen.
 */
#include "ide/settings/ui/COptionsTerminal.h"

#include "ide/settings/COptions.h"
#include "ide/settings/ui/COptionPages.h"
#include "ide/settings/ui/FontChoice.h"
#include "ide/settings/ui/IOptionsHost.h"
#include "ide/settings/ui/PortChoiceCheck.h"
#include "platform/ui/AcceptedFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/WholeValueEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ide {

COptionsTerminal::COptionsTerminal(PendingPortMap& portMap, QWidget* parent)
    : COptionPropertyPage(parent), serial_(new SerialGroup(portMap, this)),
      log_(new QCheckBox(QStringLiteral("&Log to file"), this)), path_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("&Browse"), this)), encodingBox_(new QComboBox(this)),
      font_(this, "1119", "1118")
{
    setObjectName(QStringLiteral("OptionsTerminal"));
    log_->setObjectName(QStringLiteral("1114"));
    path_->setObjectName(QStringLiteral("1115"));
    platform::takeValuesOfAnyLength(path_);
    browse_->setObjectName(QStringLiteral("1116"));
    encodingBox_->setObjectName(QStringLiteral("Encoding"));
    encodingBox_->addItems({QStringLiteral("Latin-1 (one byte each)"), QStringLiteral("UTF-8")});

    auto* logRow = new QHBoxLayout;
    logRow->addWidget(log_);
    logRow->addWidget(path_, 1);
    logRow->addWidget(browse_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Characters above 127:"), encodingBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(serial_);
    layout->addLayout(logRow);
    layout->addLayout(form);
    layout->addWidget(font_.Sample());
    layout->addWidget(font_.Button());
    layout->addStretch();

    // Toggling the checkbox first stores every control into the page's copies, then enables the
    // path and Browse only while logging is on.
    connect(log_, &QCheckBox::toggled, this, [this] {
        TakeControls();
        updateLogControls();
    });
    connect(browse_, &QPushButton::clicked, this, &COptionsTerminal::onBrowse);
}

void COptionsTerminal::SetOptions(COptions* options)
{
    COptionPropertyPage::SetOptions(options);
    const TerminalSettings& t = options->terminal;
    choice_ = SerialChoiceOf(t.comm);
    flow_ = t.comm.flow;
    logPath_ = t.LogFile;
    logToFile_ = t.LogToFile;
    encoding_ = t.encoding;
    font_.Take(t.font);
}

void COptionsTerminal::OnInitDialog()
{
    font_.Show();
    // Blocks toggled while the checkbox is set, so the handler's TakeControls does not read the
    // path and encoding controls before they are filled.
    QSignalBlocker block(log_);
    log_->setChecked(logToFile_ != 0);
    path_->setText(QString::fromStdString(logPath_));
    // Any stored encoding other than 1 shows as the first item, Latin-1.
    encodingBox_->setCurrentIndex(encoding_ == 1 ? 1 : 0);
    updateLogControls();
    serial_->Show(choice_);
}

void COptionsTerminal::updateLogControls()
{
    path_->setEnabled(log_->isChecked());
    browse_->setEnabled(log_->isChecked());
}

void COptionsTerminal::TakeControls()
{
    choice_ = serial_->Take();
    logToFile_ = log_->isChecked() ? 1 : 0;
    logPath_ = path_->text().toStdString();
    encoding_ = encodingBox_->currentIndex() == 1 ? 1 : 0;
}

bool COptionsTerminal::OnKillActive()
{
    TakeControls();
    return CheckPortChosen(*serial_, choice_.port);
}

void COptionsTerminal::onBrowse()
{
    // Reads the controls first so that a path typed but not yet taken decides the starting folder;
    // an empty path leaves the folder empty.
    TakeControls();
    QString folder;
    if (!logPath_.empty())
        folder = QFileInfo(QString::fromStdString(logPath_)).absolutePath();
    platform::FileDialog dialog(this, QString(), folder, QStringLiteral("Terminal Log files (*.log);;All Files (*.*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("log"));
    const QString file = platform::execForAcceptedFile(dialog);
    // An empty result leaves the path unchanged.
    if (file.isEmpty())
        return;
    logPath_ = file.toStdString();
    path_->setText(QString::fromStdString(logPath_));
}

void COptionsTerminal::ApplyOptions()
{
    TerminalSettings& t = options_->terminal;
    // The new settings are built on a copy so they can be compared with the stored ones before
    // they replace them.
    comm_settings next = t.comm;
    ApplySerialChoice(choice_, next);
    next.flow = flow_;
    // Only baud, data bits, parity, stop bits and port count as a port change; a new flow value
    // alone gives false.
    const bool portChanged = next.baud != t.comm.baud || next.data != t.comm.data || next.parity != t.comm.parity ||
                             next.stop != t.comm.stop || next.port != t.comm.port;
    t.comm = next;
    t.LogFile = logPath_;
    t.LogToFile = logToFile_;
    t.encoding = encoding_;
    t.font = font_.Font();
    // Once set, the font-changed flag stays set; this page only raises it and never clears it.
    if (t.fontChanged == 0)
        t.fontChanged = font_.Changed() ? 1 : 0;
    // Without a sheet or host the settings are stored but no window is told of them.
    if (Sheet() && Sheet()->Host()) {
        Sheet()->Host()->ApplyTerminalSettings(t, portChanged);
        Sheet()->Host()->RestoreBoardMode();
    }
}

} // namespace ide
