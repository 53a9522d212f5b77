#include "ide/settings/ui/SerialGroup.h"

#include "platform/comms/CComms.h"
#include "platform/comms/PortMapping.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include <vector>

namespace {

constexpr int kMaxPorts = 256;
constexpr int kFixedBaudIndex = 6; // 19200

} // namespace

SerialChoice SerialChoiceOf(const comm_settings& comm)
{
    return {SerialIndicesOf(comm), comm.port, comm.echo};
}

void ApplySerialChoice(const SerialChoice& choice, comm_settings& comm)
{
    ApplySerialIndices(choice.indices, comm);
    comm.port = choice.port;
    comm.echo = choice.echo;
}

SerialGroup::SerialGroup(QWidget* parent)
    : QWidget(parent), baud_(new QComboBox(this)), ports_(new QComboBox(this)), data_(new QButtonGroup(this)),
      parity_(new QButtonGroup(this)), stop_(new QButtonGroup(this)), echo_(new QButtonGroup(this))
{
    baud_->setObjectName(QStringLiteral("1059"));
    for (int rate : kBaudRates)
        baud_->addItem(QString::number(rate));
    ports_->setObjectName(QStringLiteral("1112"));

    auto row = [this](const char* title, std::initializer_list<QRadioButton*> radios) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* layout = new QHBoxLayout(box);
        for (QRadioButton* r : radios)
            layout->addWidget(r);
        return box;
    };
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Baud Rate:"), baud_);
    form->addRow(QStringLiteral("Port:"), ports_);
    form->addRow(row("Data Bits", {radio("1020", "7", data_, 0), radio("1021", "8", data_, 1)}));
    form->addRow(row("Parity", {radio("1040", "None", parity_, 0), radio("1041", "Odd", parity_, 1),
                                radio("1042", "Even", parity_, 2)}));
    form->addRow(row("Stop Bits", {radio("1022", "1", stop_, 0), radio("1023", "2", stop_, 1)}));
    form->addRow(row("Echo", {radio("1024", "Off", echo_, 0), radio("1025", "On", echo_, 1)}));
}

QRadioButton* SerialGroup::radio(const char* id, const char* text, QButtonGroup* group, int index)
{
    auto* button = new QRadioButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(id));
    group->addButton(button, index);
    return button;
}

void SerialGroup::Show(SerialChoice& choice)
{
    baud_->setCurrentIndex(choice.indices.baud);
    data_->button(choice.indices.data)->setChecked(true);
    parity_->button(choice.indices.parity)->setChecked(true);
    stop_->button(choice.indices.stop)->setChecked(true);
    echo_->button(choice.echo == 1 ? 1 : 0)->setChecked(true);

    ports_->clear();
    std::vector<int> numbers(kMaxPorts, 0);
    const int count = CComms::ListCommPorts(numbers.data(), kMaxPorts);
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        const int port = numbers[static_cast<std::size_t>(i)] - 1;
        ports_->addItem(QStringLiteral("COM%1 (%2)").arg(port + 1).arg(QString::fromStdString(platform::commPortDevice(port))),
                        port);
        if (port == choice.port)
            selected = i;
    }
    if (selected < 0)
        choice.port = -1;
    ports_->setCurrentIndex(selected);
}

SerialChoice SerialGroup::Take() const
{
    SerialChoice choice;
    choice.indices.baud = std::max(baud_->currentIndex(), 0);
    choice.indices.data = std::max(data_->checkedId(), 0);
    choice.indices.parity = std::max(parity_->checkedId(), 0);
    choice.indices.stop = std::max(stop_->checkedId(), 0);
    choice.echo = std::max(echo_->checkedId(), 0);
    choice.port = ports_->currentIndex() < 0 ? -1 : ports_->currentData().toInt();
    return choice;
}

bool SerialGroup::HasPorts() const
{
    return ports_->count() > 0;
}

void SerialGroup::Fix(SerialChoice& choice)
{
    choice.indices.parity = 0;
    choice.indices.data = 1;
    choice.indices.stop = 0;
    choice.indices.baud = kFixedBaudIndex;
    parity_->button(0)->setChecked(true);
    data_->button(1)->setChecked(true);
    stop_->button(0)->setChecked(true);
    baud_->setCurrentIndex(kFixedBaudIndex);
    for (QAbstractButton* b : {parity_->button(1), parity_->button(2), data_->button(0), stop_->button(1)})
        b->setEnabled(false);
    baud_->setEnabled(false);
}

void SerialGroup::Release()
{
    for (QAbstractButton* b : {parity_->button(1), parity_->button(2), data_->button(0), stop_->button(1)})
        b->setEnabled(true);
    baud_->setEnabled(true);
}
