/*
 * A serial page may be left when a port is chosen or the port list is empty; otherwise the user is
 * told to pick one.
 */
#include "ide/settings/ui/PortChoiceCheck.h"

#include "ide/settings/ui/SerialGroup.h"
#include "platform/MessageBox.h"

namespace ide {

bool CheckPortChosen(const SerialGroup& serial, int port)
{
    if (port != -1 || !serial.HasPorts())
        return true;
    platform::messageBox("Please select valid COM port from the list.", {}, platform::MB_OK | platform::MB_ICONINFORMATION);
    return false;
}

} // namespace ide
