// The serial controls that the Terminal and Loader pages share: baud rate list, port list
// (the ports that exist, named with their device), the mapping of a COM name to one of the
// machine's serial devices (or any device typed), data bits, parity, stop bits and echo.
// The map of COM names is read again whenever the controls are shown; what "Map" gives waits
// in the sheet's pending map until the sheet applies.
#pragma once

#include "ide/settings/SerialValueTables.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ide {

class PendingPortMap;

// What the controls edit: table indices, the port (0-based, -1 none) and echo.
struct SerialChoice {
    SerialIndices indices;
    int port = -1;
    int echo = 0;
};

SerialChoice SerialChoiceOf(const comm_settings& comm);
// Stores the choice into comm (flow and the rest stay).
void ApplySerialChoice(const SerialChoice& choice, comm_settings& comm);

class SerialGroup : public QWidget {
    Q_OBJECT
public:
    explicit SerialGroup(PendingPortMap& portMap, QWidget* parent = nullptr);

    // Fills the port list and shows the choice; a port that does not exist becomes -1.
    void Show(SerialChoice& choice);
    SerialChoice Take() const;
    bool HasPorts() const;

    // The fixed settings of the Vantor loaders: 19200 baud, 8 data bits, no parity, one
    // stop bit, the other choices disabled; Release enables them again.
    void Fix(SerialChoice& choice);
    void Release();

    // Maps the COM name's number to the device chosen or typed in the pending map, then lists
    // and selects that port; a device that is not there is refused with a message.
    void OnMap();

    QComboBox* Baud() const { return baud_; }
    QComboBox* Ports() const { return ports_; }
    QComboBox* Devices() const { return devices_; }
    QSpinBox* ComNumber() const { return comNumber_; }
    QPushButton* MapButton() const { return map_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* radio(const char* id, const char* text, QButtonGroup* group, int index);
    // The ports anew, from the map as it is now; the port is selected when it is listed.
    // Returns whether it is.
    bool fillPorts(int port);
    void fillDevices();
    // The device's COM number, or the first that names no device, for the chosen device.
    void suggestComNumber();

    PendingPortMap& portMap_;
    QComboBox* baud_;
    QComboBox* ports_;
    QComboBox* devices_;
    QSpinBox* comNumber_;
    QPushButton* map_;
    QButtonGroup* data_;
    QButtonGroup* parity_;
    QButtonGroup* stop_;
    QButtonGroup* echo_;
};

} // namespace ide
