/*
 * Builds the serial controls the two pages share and moves a SerialChoice between them and the
 * comm settings. Show fills the port list from the pending map and sets the widgets from a choice,
 * and Take reads them back. Each time the widget is shown, the port and device lists are rebuilt,
 * keeping the selected port and the typed device text. Map writes only into the shared
 * PendingPortMap and then rebuilds the port list, so the new name is listed at once. Fix pins the
 * loaders' serial format and disables the other choices until Release.
 */
#include "ide/settings/ui/SerialGroup.h"

#include "ide/settings/ui/PendingPortMap.h"
#include "platform/MessageBox.h"
#include "platform/comms/PortMapping.h"
#include "platform/ui/TypedTextCombo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <map>

namespace ide {

namespace {

constexpr int kFixedBaudIndex = 6; // 19200

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Port and echo are copied as stored; only Show later turns a port that does not exist into -1.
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

SerialGroup::SerialGroup(PendingPortMap& portMap, QWidget* parent)
    : QWidget(parent), portMap_(portMap), baud_(new QComboBox(this)), ports_(new QComboBox(this)),
      devices_(new QComboBox(this)), comNumber_(new QSpinBox(this)),
      map_(new QPushButton(QStringLiteral("&Map"), this)), data_(new QButtonGroup(this)),
      parity_(new QButtonGroup(this)), stop_(new QButtonGroup(this)), echo_(new QButtonGroup(this))
{
    // The baud list holds one item per entry of kBaudRates in order, so a combo index is the baud
    // index of SerialIndices.
    baud_->setObjectName(QStringLiteral("1059"));
    for (int rate : kBaudRates)
        baud_->addItem(QString::number(rate));
    ports_->setObjectName(QStringLiteral("1112"));
    devices_->setObjectName(QStringLiteral("PortDevice"));
    platform::makeTypedTextCombo(devices_);
    devices_->setMinimumContentsLength(24); // "/dev/serial/by-id/usb-..." reads as a path
    devices_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    devices_->setToolTip(QStringLiteral("A serial device of this machine, or the path of any other (a USB adapter's "
                                        "link in /dev/serial/by-id keeps its name when it is plugged in elsewhere)"));
    comNumber_->setObjectName(QStringLiteral("PortName"));
    comNumber_->setRange(1, platform::kMaxComNumber);
    comNumber_->setPrefix(QStringLiteral("COM"));
    comNumber_->setToolTip(QStringLiteral("The port name the device gets in the Port list"));
    map_->setObjectName(QStringLiteral("PortMap"));
    // Without auto-default the button never becomes the dialog's default button, so Enter in the
    // sheet does not start a mapping.
    map_->setAutoDefault(false);
    map_->setToolTip(QStringLiteral("Gives the device this port name (for the terminal and the loader alike)"));
    connect(map_, &QPushButton::clicked, this, &SerialGroup::OnMap);
    connect(devices_, &QComboBox::activated, this, [this](int index) {
        // The path alone is what is mapped; the list shows the names it has beside it.
        devices_->setEditText(devices_->itemData(index).toString());
        suggestComNumber();
    });
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(devices_, 1);
    auto* as = new QLabel(QStringLiteral("a&s"), this);
    as->setBuddy(comNumber_);
    mapRow->addWidget(as);
    mapRow->addWidget(comNumber_);
    mapRow->addWidget(map_);

    // Wraps the given radio buttons in a titled box, laid out side by side.
    auto row = [this](const char* title, std::initializer_list<QRadioButton*> radios) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* layout = new QHBoxLayout(box);
        for (QRadioButton* r : radios)
            layout->addWidget(r);
        return box;
    };
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Baud &Rate:"), baud_);
    form->addRow(QStringLiteral("&Port:"), ports_);
    auto* device = new QLabel(QStringLiteral("Dev&ice:"), this);
    device->setBuddy(devices_);
    form->addRow(device, mapRow);
    // Button ids equal the table indices, so checkedId and button(index) map straight onto the
    // SerialIndices fields.
    form->addRow(row("Data Bits", {radio("1020", "&7", data_, 0), radio("1021", "&8", data_, 1)}));
    form->addRow(row("Parity", {radio("1040", "Non&e", parity_, 0), radio("1041", "O&dd", parity_, 1),
                                radio("1042", "E&ven", parity_, 2)}));
    form->addRow(row("Stop Bits", {radio("1022", "&1", stop_, 0), radio("1023", "&2", stop_, 1)}));
    form->addRow(row("Echo", {radio("1024", "&Off", echo_, 0), radio("1025", "O&n", echo_, 1)}));
}

// Adds the button to the group under the id index; Take reads that id through checkedId and Show
// selects by it through button().
QRadioButton* SerialGroup::radio(const char* id, const char* text, QButtonGroup* group, int index)
{
    auto* button = new QRadioButton(QString::fromLatin1(text), this);
    button->setObjectName(QString::fromLatin1(id));
    group->addButton(button, index);
    return button;
}

// The indices must name existing buttons: data 0-1, parity 0-2, stop 0-1.
void SerialGroup::Show(SerialChoice& choice)
{
    baud_->setCurrentIndex(choice.indices.baud);
    data_->button(choice.indices.data)->setChecked(true);
    parity_->button(choice.indices.parity)->setChecked(true);
    stop_->button(choice.indices.stop)->setChecked(true);
    // Any echo value other than 1 is shown as Off.
    echo_->button(choice.echo == 1 ? 1 : 0)->setChecked(true);
    // A port that is not among the existing ones is cleared: for example, port 3 (COM4) with no
    // device for COM4 gives -1.
    if (!fillPorts(choice.port))
        choice.port = -1;
}

void SerialGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The map may have changed meanwhile: on the other page, by hand, by another program.
    fillPorts(ports_->currentIndex() < 0 ? -1 : ports_->currentData().toInt());
    fillDevices();
}

// Item data is the 0-based port, number - 1, so COM3 is stored as 2 and is selected when port is
// 2; with no match, index -1 leaves nothing selected.
bool SerialGroup::fillPorts(int port)
{
    platform::refreshCommPortMap();
    ports_->clear();
    // This is the combo row to select, which differs from the port number whenever lower numbers
    // are missing.
    int selected = -1;
    for (int number : portMap_.ExistingNumbers()) {
        const int listed = number - 1;
        if (listed == port)
            selected = ports_->count();
        ports_->addItem(QStringLiteral("COM%1 (%2)").arg(number).arg(q(portMap_.DeviceOf(listed))), listed);
    }
    ports_->setCurrentIndex(selected);
    return selected >= 0;
}

// Rebuilds the device list but keeps whatever text the user typed, because clearing the combo
// would otherwise lose it.
void SerialGroup::fillDevices()
{
    const QString typed = devices_->currentText();
    // Each device with the COM names it has now.
    std::map<std::string, QStringList> names;
    // A device named by several numbers gets all of them, for example "/dev/ttyUSB0  (COM1,
    // COM5)".
    for (int n = 1; n <= platform::kMaxComNumber; ++n)
        if (std::string device = portMap_.DeviceOf(n - 1); !device.empty())
            names[device] << QStringLiteral("COM%1").arg(n);
    devices_->clear();
    // Only devices the platform lists are offered; a typed path that is not listed stays in the
    // edit text alone.
    for (const std::string& device : platform::listSerialDevices()) {
        const auto named = names.find(device);
        QString text = q(device);
        if (named != names.end())
            text += QStringLiteral("  (") + named->second.join(QStringLiteral(", ")) + QLatin1Char(')');
        devices_->addItem(text, q(device));
    }
    // Index -1 stops the first item from replacing the text that is restored next.
    devices_->setCurrentIndex(-1);
    devices_->setEditText(typed);
    suggestComNumber();
}

// The number that already names the device wins; otherwise the spin box gets the first number
// whose device does not exist. If every number names an existing device other than this one, the
// value is left as it was.
void SerialGroup::suggestComNumber()
{
    const std::string device = devices_->currentText().trimmed().toStdString();
    int free = 0;
    for (int n = 1; n <= platform::kMaxComNumber; ++n) {
        const std::string named = portMap_.DeviceOf(n - 1);
        // The empty check keeps an empty text from matching a number whose device text is also
        // empty.
        if (!device.empty() && named == device) {
            comNumber_->setValue(n);
            return;
        }
        if (free == 0 && !SerialDeviceExists(named))
            free = n;
    }
    if (free > 0)
        comNumber_->setValue(free);
}

void SerialGroup::OnMap()
{
    // The text is trimmed so that spaces around a pasted path do not become part of the mapped
    // device.
    const std::string device = devices_->currentText().trimmed().toStdString();
    if (device.empty()) {
        platform::messageBox("Please choose or type the device the port name stands for.", {},
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        devices_->setFocus();
        return;
    }
    // Refusing here keeps the pending map free of devices that are not present.
    if (!SerialDeviceExists(device)) {
        platform::messageBox("There is no device " + device + ".\nThe port name was not changed.", {},
                             platform::MB_OK | platform::MB_ICONWARNING);
        devices_->setFocus();
        return;
    }
    const int number = comNumber_->value();
    portMap_.Map(number, device);
    // The port list is rebuilt with the new name selected; mapping COM4 selects port 3.
    fillPorts(number - 1);
}

// Groups with nothing checked (checkedId -1) and an empty baud list read as index 0; the port is
// -1 when no row is selected.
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

// Both the choice and the widgets are set, so a later Take returns the same fixed values.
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
    // Only the alternatives are disabled; the fixed buttons and the echo group stay enabled.
    for (QAbstractButton* b : {parity_->button(1), parity_->button(2), data_->button(0), stop_->button(1)})
        b->setEnabled(false);
    baud_->setEnabled(false);
}

// Re-enables exactly what Fix disabled; the checked values stay as Fix left them.
void SerialGroup::Release()
{
    for (QAbstractButton* b : {parity_->button(1), parity_->button(2), data_->button(0), stop_->button(1)})
        b->setEnabled(true);
    baud_->setEnabled(true);
}

} // namespace ide
