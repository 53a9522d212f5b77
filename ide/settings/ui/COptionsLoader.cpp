/*
 * Edits the loader part of COptions through copies kept on the page. SetOptions copies the loader
 * list, serial choice, flow and delay in, and OnInitDialog shows them. TakeControls reads the
 * controls back, OnKillActive checks port and delay before the page may be left, and ApplyOptions
 * writes the copies into options_. The run command can be edited only when the selected loader
 * record has type "internal", and two named loaders freeze the serial group at the page's choice.
 */
#include "ide/settings/ui/COptionsLoader.h"

#include "ide/settings/COptions.h"
#include "ide/settings/ui/PortChoiceCheck.h"
#include "platform/MessageBox.h"
#include "platform/StringHelpers.h"
#include "platform/ui/WholeValueEdit.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace ide {

COptionsLoader::COptionsLoader(PendingPortMap& portMap, QWidget* parent)
    : COptionPropertyPage(parent), serial_(new SerialGroup(portMap, this)),
      delayLabel_(new QLabel(QStringLiteral("Inter-packet De&lay (10-50 ms):"), this)), delay_edit_(new QLineEdit(this)),
      runCommand_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("OptionsLoader"));
    delayLabel_->setObjectName(QStringLiteral("1172"));
    delayLabel_->setBuddy(delay_edit_);
    delay_edit_->setObjectName(QStringLiteral("1015"));
    // At most four digits can be typed, so the text may be empty; TakeControls and OnKillActive
    // check the range later.
    delay_edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), delay_edit_));
    runCommand_->setObjectName(QStringLiteral("1128"));
    platform::takeValuesOfAnyLength(runCommand_);
    auto* form = new QFormLayout;
    form->addRow(delayLabel_, delay_edit_);
    form->addRow(QStringLiteral("&Command String:"), runCommand_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(serial_);
    layout->addLayout(form);
    layout->addStretch();
}

void COptionsLoader::SetOptions(COptions* options)
{
    COptionPropertyPage::SetOptions(options);
    options->GetLoaders(selected_, names_, records_);
    choice_ = SerialChoiceOf(options->loaderComm);
    flow_ = options->loaderComm.flow;
    delay_ = options->iterpacketDelay;
}

// Searches the page's copy of the records in order for the selected name and returns null when no
// record matches.
LoaderOptions* COptionsLoader::selectedRecord()
{
    for (LoaderOptions& r : records_)
        if (r.name == selected_)
            return &r;
    return nullptr;
}

bool COptionsLoader::isInternal()
{
    LoaderOptions* record = selectedRecord();
    return record && platform::equalsNoCase(record->loaderType, "internal");
}

void COptionsLoader::OnInitDialog()
{
    delayLabel_->setEnabled(true);
    delay_edit_->setEnabled(true);
    delay_edit_->setText(QString::number(delay_));
    const bool internal = isInternal();
    // selectedRecord() is not null here, because isInternal() is true only when a record was
    // found.
    runCommand_->setText(internal ? QString::fromStdString(selectedRecord()->loaderRunCmdStr) : QString());
    runCommand_->setEnabled(internal);
    serial_->Show(choice_);
    ApplyLoaderRules(selected_);
}

void COptionsLoader::ApplyLoaderRules(const std::string& loaderName)
{
    // For these two exact names the serial group is fixed at choice_; any other name, including
    // one cased differently, releases it.
    if (loaderName == "Vantor/Orrin Loader" || loaderName == "Vantor/Pelka Loader")
        serial_->Fix(choice_);
    else
        serial_->Release();
}

void COptionsLoader::TakeControls()
{
    choice_ = serial_->Take();
    bool ok = false;
    const int delay = delay_edit_->text().toInt(&ok);
    // A delay outside its range stays the page's last good one; leaving the page says why.
    if (ok && delay >= kMinDelay && delay <= kMaxDelay)
        delay_ = delay;
    // Writes into the page's copy of the record, which reaches COptions only through SetLoaders in
    // ApplyOptions.
    if (isInternal())
        selectedRecord()->loaderRunCmdStr = runCommand_->text().toStdString();
}

bool COptionsLoader::OnKillActive()
{
    TakeControls();
    if (!CheckPortChosen(*serial_, choice_.port))
        return false;
    // Parsed again without the ok flag: empty or unparsable text gives 0, which fails the range
    // check, so "" or "5" keep the page open with the message.
    const int delay = delay_edit_->text().toInt();
    if (delay < kMinDelay || delay > kMaxDelay) {
        platform::messageBox("InterPacket Delay option has incorrect value.\r\nYou can set it to values from " +
                                 std::to_string(kMinDelay) + " to " + std::to_string(kMaxDelay) + ".",
                             {}, platform::MB_OK | platform::MB_ICONINFORMATION);
        return false;
    }
    return true;
}

void COptionsLoader::ApplyOptions()
{
    ApplySerialChoice(choice_, options_->loaderComm);
    options_->loaderComm.flow = flow_;
    options_->iterpacketDelay = delay_;
    options_->SetLoaders(selected_, names_, records_);
}

} // namespace ide
