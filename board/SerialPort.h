// The serial-port module of the board programs: open a port in raw mode with a given speed
// and framing, and write or read with a time-out. Closing a descriptor is the caller's job.
#pragma once

#include <termios.h>

namespace board {

// The line speed for a baud number; any number without its own speed gives B9600.
speed_t BaudToSpeed(int baud);

// Changes attributes read from a port into raw mode with the given framing and speed:
// data bits 5-7 (else 8), stop bits 2 (else 1), parity 0 none, 1 odd, 2 even (else none).
void BuildSerialAttributes(termios& attributes, int baud, int dataBits, int stopBits, int parity);

// Opens and configures a port; returns its descriptor, or a negative value with nothing open.
int OpenSerialPort(const char* device, int baud, int dataBits, int stopBits, int parity);

// Waits up to `seconds` for the port to take data, then writes once what the port has room
// for, without waiting further. Returns the count written (1 or more), or -1.
int WriteWithTimeout(int fd, const void* buffer, int length, int seconds);

// Waits up to `seconds` for data, then reads once, at most `length` bytes. Returns the count
// read (1 or more), -1 for bad arguments, -2 when nothing came in time, -3 when the read failed.
int ReadWithTimeout(int fd, void* buffer, int length, int seconds);

} // namespace board
