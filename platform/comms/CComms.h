// CComms: one serial port, on termios. The program sets it up (asynchronous mode, buffer
// size, RTS and DTR control, the notify target), opens it with SetCommPort or SetBaud, writes
// with SendData or the Write forms and reads with Read. In asynchronous mode a background
// reader keeps up to the buffer size of received bytes and announces them: it posts the
// notify message to the notify window (or, with no window, as a thread message to the thread
// that made the object) with wParam the number of bytes waiting. One announcement is out at
// a time: the next comes after the program has read (so a burst is one message); a failed
// post is tried again by the reader every 100 ms, and in any case with the next arrival or
// Read. Enqueue adds bytes as if received, from any thread; the count announced is at most
// the buffer size (the rest follows after a Read).
//
// The port is opened for this program alone (a second open of the same device fails), raw,
// non-blocking (GetHandle's users wait with poll), with the modem lines RTS and DTR raised
// only when their control is enabled. Writes wait at most two seconds for the device to take
// more bytes. When the far end hangs up, the reader stops; bytes already received stay
// readable until the port is closed or purged.
#pragma once

#include "platform/Messages.h"
#include "platform/UniqueFd.h"
#include "platform/comms/comm_settings.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

// Result codes of the serial library.
inline constexpr int COMMS_OK = 0;
inline constexpr int COMMS_ERROR_BAD_SETTINGS = 1002; // speed, data bits, parity, stop bits or flow not possible
inline constexpr int COMMS_ERROR_NO_PORT = 1003;      // the port number names no device
inline constexpr int COMMS_ERROR_OPEN = 1004;         // the device cannot be opened or is in use
inline constexpr int COMMS_ERROR_CONFIG = 1005;       // the device is no serial port or refuses the settings
inline constexpr int COMMS_ERROR_WRITE = 1006;        // a write failed or timed out
inline constexpr int COMMS_ERROR_READ = 1007;         // a read failed
inline constexpr int COMMS_ERROR_CONTROL = 1008;      // a modem line or a purge was refused
inline constexpr int COMMS_ERROR_NOT_OPEN = 1010;     // the port is closed
inline constexpr int COMMS_ERROR_ALREADY_OPEN = 1056; // Install on an open port

class CComms {
public:
    CComms();

    // Stores the seven values and opens the port with them (closing it first when open).
    int SetCommPort(const comm_settings* settings);
    // Opens the port again with the stored values and this rate.
    int SetBaud(uint32_t baud);
    // Closes the port; 0 also when it was closed.
    int Deinstall();
    // Non-zero while open.
    int IsInitialized() const;
    // Why the last opening failed, for the user: the COM port, the device it maps to and the
    // system's reason ("Cannot open COM5 (/dev/ttyUSB0): No such file or directory"); empty
    // once a port opened.
    const std::string& GetOpenError() const { return openError_; }

    // Before opening.
    void SetAsyncMode(bool async = true);
    void SetBufferSize(uint32_t size);
    void RtsControlEnable(int enable);
    void DtrControlEnable(int enable);

    int SetRTS();
    int ResetRTS();
    // Drops what the device and the receive queue hold.
    int PurgeRcvBuffer();
    // In asynchronous mode: the background reader stops taking bytes from the device until
    // ResumeReading, so that another user of the handle (a loader's mode switch) gets the
    // device's answers. Returns once the reader has stopped reading.
    void PauseReading();
    void ResumeReading();

    // Copies up to count waiting bytes (received ones first, then, outside asynchronous mode,
    // what the device has); never waits.
    int Read(uint8_t* buffer, uint32_t count, uint32_t& read);
    // Adds bytes to the receive queue as if received, and announces them. Any thread.
    int Enqueue(const uint8_t* data, uint32_t count);
    // The open port's file descriptor, -1 when closed.
    int GetHandle() const;
    // The far end went away while the port was open (an adapter unplugged, the other side
    // of a pseudo-terminal closed). In asynchronous mode the reader then announces once
    // more, with the count of bytes still waiting (possibly 0).
    bool HasHungUp() const;

    // Fills up to max COM numbers (port plus one) of the ports whose device exists, ascending;
    // returns how many it filled.
    static int ListCommPorts(int* numbers, int max);

    // Written by the program before opening.
    platform::WindowHandle notifyWindow;
    unsigned notifyMessage = 0;

    // Virtual operations, in this order.
    virtual int Install();
    virtual int Write(const uint8_t* data, uint32_t count, uint32_t& written);
    virtual int SendData(const void* data, uint32_t count);
    virtual int Write(uint8_t byte);
    virtual int WriteByte(uint8_t byte);

protected:
    virtual int WriteAsync(const uint8_t* data, uint32_t count);

public:
    virtual ~CComms();

    CComms(const CComms&) = delete;
    CComms& operator=(const CComms&) = delete;

protected:
    // For a subclass's Install that has no device: marks the object open with an empty
    // receive queue, as opening a port does.
    void MarkInstalled();

private:
    int openDevice();
    // Keeps why the port did not open (GetOpenError) and answers the result.
    int openFailed(int result, const std::string& why);
    int setModemLine(int line, bool on);
    bool startReader();
    void stopReader();
    void readerLoop();
    // Posts the announcement when bytes wait and none is out.
    void announce();
    // Marks the far end gone and tells the program.
    void announceHangUp();

    comm_settings settings_;
    bool async_ = false;
    uint32_t bufferSize_ = 8192;
    bool rtsControl_ = false;
    bool dtrControl_ = false;
    platform::ThreadId creator_;
    std::string openError_;

    platform::UniqueFd fd_;
    platform::UniqueFd wake_; // eventfd that stops the reader
    std::thread reader_;

    mutable std::mutex mutex_; // guards everything below
    std::condition_variable space_;
    std::deque<uint8_t> received_;
    bool open_ = false;
    bool stopping_ = false;
    bool announced_ = false;  // an announcement is out and not yet answered by a Read
    bool retryOwed_ = false;  // the last announcement could not be posted
    bool hungUp_ = false;
    bool paused_ = false;      // PauseReading asked the reader to leave the device alone
    bool parked_ = false;      // the reader is waiting for ResumeReading
    bool readerDone_ = false;  // the reader has ended (stopped or the far end gone)
};
