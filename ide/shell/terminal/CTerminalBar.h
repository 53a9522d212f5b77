// The serial terminal: the docking window "Terminal" of the main frame. It owns the port
// object (a serial port, or the link to a debug session's simulated port as port 99),
// filters what arrives and shows it every 50 ms in its text window, and offers the terminal
// commands (connect, disconnect, logging, clear) to the frame.
#pragma once

#include "ide/settings/TerminalSettings.h"
#include "ide/shell/terminal/ITerminalPort.h"
#include "ide/shell/core/IdeMessages.h"
#include "ide/shell/terminal/TerminalText.h"
#include "platform/Messages.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace platform {
class CommandMap;
}

class CComms;

namespace ide {

class CTermEdit;
class ITerminalHost;

class CTerminalBar : public QWidget, public ITerminalPort {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 50;
    static constexpr uint32_t kReadBuffer = 16384;

    explicit CTerminalBar(ITerminalHost& host, QWidget* parent = nullptr);
    ~CTerminalBar() override;

    // The terminal's commands, for the frame's command map.
    void AddCommands(platform::CommandMap& commands);

    void ApplySettings(const TerminalSettings& settings, bool applyPort) override;
    bool OpenPort() override;
    void OpenPortForLoader() override;
    bool ClosePort() override;
    void DeleteComms();
    bool IsConnected() const override;
    bool IsLoaderMode() const override { return loaderMode_; }
    bool IsDebuggerLink() const { return debuggerLink_; }
    CComms* GetComms() override { return comms_.get(); }
    void ReceiveData(uintptr_t count) override;
    void ClearWindow();

    // The commands' actions.
    void OnConnect();
    void OnDisconnect();
    void OnToggleConnect();
    void OnStartLogging();
    void OnStopLogging();

    CTermEdit* Edit() const { return edit_; }
    // Shows what waits for the next tick at once.
    void OnTimer();
    // BEL bytes met so far (each a beep).
    int BellCount() const { return bells_; }

signals:
    // The port was opened or closed here (IsConnected tells how it stands).
    void connectionChanged();

private:
    void prepare(bool forLoader);
    void send(const std::string& bytes);
    void reportOpenFailure(int result);
    void setLogging(int on);
    void hungUp();

    ITerminalHost& host_;
    CTermEdit* edit_;
    std::unique_ptr<CComms> comms_;
    QTimer timer_;
    std::string pending_;
    std::vector<uint8_t> buffer_; // the read buffer
    bool loaderMode_ = false;
    bool debuggerLink_ = false;
    CReceiveFilter filter_;
    bool receivedSinceTick_ = false;
    int bells_ = 0;
    int lastOpenResult_ = 0;
    platform::MessageTarget target_;
};

} // namespace ide
