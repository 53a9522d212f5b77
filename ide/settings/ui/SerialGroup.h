// The serial controls that the Terminal and Loader pages share: baud rate list, port list
// (the ports that exist, named with their device), data bits, parity, stop bits and echo.
#pragma once

#include "ide/settings/SerialValueTables.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QRadioButton;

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
    explicit SerialGroup(QWidget* parent = nullptr);

    // Fills the port list and shows the choice; a port that does not exist becomes -1.
    void Show(SerialChoice& choice);
    SerialChoice Take() const;
    bool HasPorts() const;

    // The fixed settings of the Vantor loaders: 19200 baud, 8 data bits, no parity, one
    // stop bit, the other choices disabled; Release enables them again.
    void Fix(SerialChoice& choice);
    void Release();

    QComboBox* Baud() const { return baud_; }
    QComboBox* Ports() const { return ports_; }

private:
    QRadioButton* radio(const char* id, const char* text, QButtonGroup* group, int index);

    QComboBox* baud_;
    QComboBox* ports_;
    QButtonGroup* data_;
    QButtonGroup* parity_;
    QButtonGroup* stop_;
    QButtonGroup* echo_;
};
