// The check both serial pages make when they are left: a port must be chosen while the list
// offers any.
#pragma once

namespace ide {

class SerialGroup;

// False (after the message) when the list has ports and none is chosen.
bool CheckPortChosen(const SerialGroup& serial, int port);

} // namespace ide
