// The Debug pane's report, at the start of a debug session, of what the simulator simulates
// (interrupts, timers, serial port) and what it does not, from the project's switches.
#pragma once

#include <string>
#include <vector>

namespace ide {

// The lines of the report, without the leading empty line: the simulated parts and the parts
// not simulated (each only when not empty), the hint where to change them, and a warning when
// the serial port is simulated without the timers that make its baud rate.
std::vector<std::string> SimulationReport(bool interrupts, bool timers, bool serialPort);

} // namespace ide
