/*
 * Runs the terminal bar, which owns the text window and one port object: a plain serial port or,
 * while a debug session exists, a link to the session's simulated port. Opening goes through
 * prepare, which rebuilds the port object. The port announces received data to target_ with
 * WM_COMMS_NOTIFY, ReceiveData filters it into pending_, and the timer moves pending_ into the
 * window once per tick. Typed bytes flow back from the window through send, and a hang-up seen on
 * read or send closes the port and reports it in the Build pane.
 */
#include "ide/shell/terminal/CTerminalBar.h"

#include "ide/settings/COptions.h"
#include "ide/settings/IdeStrings.h"
#include "ide/shell/terminal/CCommDebugger.h"
#include "ide/shell/terminal/CTermEdit.h"
#include "ide/shell/terminal/ITerminalHost.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/comms/CComms.h"
#include "platform/comms/PortMapping.h"
#include "platform/comms/SerialNumberText.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/CommandMap.h"

#include <QApplication>
#include <QVBoxLayout>

#include <chrono>
#include <thread>
#include <vector>

namespace ide {

namespace {

constexpr uint32_t kPortBuffer = 8192;
constexpr auto kRtsPulse = std::chrono::milliseconds(100);

// Why a port did not open, for the user.
std::string openFailureReason(int result)
{
    switch (result) {
    case COMMS_ERROR_BAD_SETTINGS: return "the port cannot use these settings";
    case COMMS_ERROR_NO_PORT: return "no such device";
    case COMMS_ERROR_OPEN: return "the device cannot be opened or is in use";
    case COMMS_ERROR_CONFIG: return "the device is no serial port or refuses the settings";
    case COMMS_ERROR_NOT_ATTACHED: return "no debug session";
    default: return "error " + std::to_string(result);
    }
}

std::string portName(int port)
{
    return port == kDebuggerLinkPort ? "the debugger's serial port" : platform::commPortName(port);
}

} // namespace

CTerminalBar::CTerminalBar(ITerminalHost& host, QWidget* parent)
    : QWidget(parent),
      host_(host),
      edit_(new CTermEdit([this](const std::string& bytes) { send(bytes); }, this)),
      target_([this](const platform::Message& m) -> intptr_t {
          // Only the receive announcement is handled; its wParam is the byte count the port
          // reports.
          if (m.id == WM_COMMS_NOTIFY)
              ReceiveData(static_cast<uintptr_t>(m.wParam));
          return 0;
      })
{
    setObjectName(QStringLiteral("TerminalBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit_);
    setFocusProxy(edit_);
    host_.SetTerminalShown(true);

    // The timer batches received text, giving one window update per tick however many
    // announcements came.
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, &CTerminalBar::OnTimer);
    timer_.start();
    if (!timer_.isActive())
        platform::messageBox("Error creating timer.", {}, platform::MB_OK | platform::MB_ICONERROR);

    // comms_ does not exist yet, so only the window's settings take effect here; registering with
    // the host comes last.
    ApplySettings(host_.GetOptions().terminal, true);
    host_.SetTerminal(this);
}

CTerminalBar::~CTerminalBar()
{
    // The bar is unregistered before its port is torn down.
    host_.SetTerminal(nullptr);
    DeleteComms();
}

void CTerminalBar::ApplySettings(const TerminalSettings& settings, bool applyPort)
{
    // A port the user closed stays closed (setting a port's values opens it).
    if (comms_ && applyPort && comms_->IsInitialized())
        comms_->SetCommPort(&settings.comm);
    edit_->SetLocalEcho(settings.comm.echo != 0);
    // Encoding 1 means UTF-8; any other value means Latin-1.
    edit_->SetEncoding(settings.encoding == 1 ? TerminalEncoding::Utf8 : TerminalEncoding::Latin1);
    edit_->SetLog(settings.LogToFile != 0, settings.LogFile);
    edit_->SetTermFont(settings.font);
}

// --- opening and closing ----------------------------------------------------------------

void CTerminalBar::prepare(bool forLoader)
{
    // The shared board port is released before a new port object may open it.
    host_.ReleaseSharedBoardPort();
    TerminalSettings settings = host_.GetOptions().terminal;
    // The loader always gets the plain serial port, even during a debug session.
    IDebugSerialSession* session = forLoader ? nullptr : host_.GetDebugSerialSession();
    if (session)
        settings.comm.port = kDebuggerLinkPort;
    DeleteComms();
    // A fresh filter keeps bytes held from the old link from being joined to the new one.
    filter_ = CReceiveFilter();
    if (session) {
        comms_ = std::make_unique<CCommDebugger>(session);
        debuggerLink_ = true;
    } else {
        comms_ = std::make_unique<CComms>();
    }
    // The new object takes the link's values (setting them opens the port), then opens
    // again in the terminal's mode below.
    comms_->SetCommPort(&settings.comm);
    ApplySettings(settings, false);
    // The port is closed again at once. On success lastOpenResult_ keeps this result; on failure
    // reportOpenFailure replaces it with the open result.
    lastOpenResult_ = comms_->Deinstall();
    if (!forLoader)
        comms_->SetAsyncMode(true);
    // The announcement target and message are set before the port is opened below.
    comms_->notifyWindow = target_.handle();
    comms_->notifyMessage = WM_COMMS_NOTIFY;
    comms_->SetBufferSize(kPortBuffer);
    // The debugger link opens through Install, which attaches to the session, and the serial port
    // through SetBaud; IsInitialized then tells whether either one opened.
    const int result = debuggerLink_ ? comms_->Install() : comms_->SetBaud(static_cast<uint32_t>(settings.comm.baud));
    if (!comms_->IsInitialized()) {
        reportOpenFailure(result);
        return;
    }
    loaderMode_ = forLoader;
    // In terminal mode RTS is raised, the receive buffer is discarded, the calling thread waits
    // 100 ms, and RTS is lowered again; the loader gets no pulse.
    if (!forLoader) {
        comms_->SetRTS();
        comms_->PurgeRcvBuffer();
        std::this_thread::sleep_for(kRtsPulse);
        comms_->ResetRTS();
    }
}

bool CTerminalBar::OpenPort()
{
    prepare(false);
    emit connectionChanged();
    // Returns true only when lastOpenResult_ is 0; connectionChanged is emitted either way.
    return lastOpenResult_ == 0;
}

void CTerminalBar::OpenPortForLoader()
{
    prepare(true);
    emit connectionChanged();
}

void CTerminalBar::reportOpenFailure(int result)
{
    // Port 99 is reported for the debugger link; otherwise the configured port number is.
    const int port = debuggerLink_ ? kDebuggerLinkPort : host_.GetOptions().terminal.comm.port;
    host_.AddBuildLine("Error opening communication port for terminal. (COM" + platform::comNumberText(port) + ")");
    host_.AddBuildLine(portName(port) + ": " + openFailureReason(result) + ".");
    lastOpenResult_ = result;
}

bool CTerminalBar::ClosePort()
{
    // Closing keeps the object, and ApplySettings leaves a closed port closed until OpenPort
    // rebuilds it.
    if (comms_ && comms_->IsInitialized())
        comms_->Deinstall();
    emit connectionChanged();
    return true;
}

void CTerminalBar::DeleteComms()
{
    if (!comms_)
        return;
    if (comms_->IsInitialized())
        comms_->Deinstall();
    // Only a debugger link has a session to leave; it is closed first and then detached.
    if (auto* link = dynamic_cast<CCommDebugger*>(comms_.get()))
        link->Detach();
    comms_.reset();
    debuggerLink_ = false;
    loaderMode_ = false;
}

bool CTerminalBar::IsConnected() const
{
    return comms_ && comms_->IsInitialized();
}

// --- receiving and sending --------------------------------------------------------------

void CTerminalBar::ReceiveData(uintptr_t count)
{
    if (!comms_ || !comms_->IsInitialized())
        return;
    // Read in pieces: an announced count above the buffer is read in several reads. When
    // the far end is gone, everything it sent before is read, then the port closes.
    const bool gone = comms_->HasHungUp();
    buffer_.resize(kReadBuffer);
    uint8_t* const buffer = buffer_.data();
    // When the far end is gone, the announced count is ignored and reading continues until a read
    // fails or returns nothing. Otherwise a count of two and a half buffers takes three reads.
    uintptr_t wanted = gone ? UINTPTR_MAX : count;
    while (wanted > 0) {
        uint32_t got = 0;
        const uint32_t piece = static_cast<uint32_t>(std::min<uintptr_t>(wanted, kReadBuffer));
        if (comms_->Read(buffer, piece, got) != COMMS_OK || got == 0)
            break;
        // The filter appends displayable text to pending_ and returns the number of bells it
        // found; each one rings once.
        const int bells = filter_.Filter(std::string_view(reinterpret_cast<const char*>(buffer), got), pending_);
        for (int i = 0; i < bells; ++i)
            QApplication::beep();
        bells_ += bells;
        // Marks the tick as active so OnTimer does not flush a sequence that is still arriving.
        receivedSinceTick_ = true;
        wanted -= got;
    }
    if (gone)
        hungUp();
}

void CTerminalBar::OnTimer()
{
    // A sequence that nothing completed within a tick ends as it stands.
    if (!receivedSinceTick_ && filter_.HasHeldBytes())
        filter_.Flush(pending_);
    receivedSinceTick_ = false;
    if (pending_.empty())
        return;
    // All of the tick's text reaches the window, and the log, in one call.
    edit_->AppendReceivedText(pending_);
    pending_.clear();
}

void CTerminalBar::send(const std::string& bytes)
{
    // Keys typed while the port is closed are dropped. SendData's result is not checked, only
    // whether the far end hung up.
    if (bytes.empty() || !IsConnected())
        return;
    comms_->SendData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (comms_->HasHungUp())
        hungUp();
}

void CTerminalBar::hungUp()
{
    const int port = debuggerLink_ ? kDebuggerLinkPort : host_.GetOptions().terminal.comm.port;
    // Deinstall closes the port but keeps the object, so IsConnected turns false.
    comms_->Deinstall();
    host_.AddBuildLine("Terminal disconnected: " + portName(port) + " is gone.");
    emit connectionChanged();
}

void CTerminalBar::ClearWindow()
{
    edit_->clear();
}

// --- commands ---------------------------------------------------------------------------

void CTerminalBar::OnConnect()
{
    OpenPort();
    if (!IsConnected()) {
        // The port is named by whether a debug session exists now, the same test prepare(false)
        // uses.
        const int port = host_.GetDebugSerialSession() ? kDebuggerLinkPort : host_.GetOptions().terminal.comm.port;
        platform::messageBox("The terminal cannot open " + portName(port) + ": " + openFailureReason(lastOpenResult_) + ".",
                             {}, platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    // The run mode button is set only after a successful connect.
    host_.SetRunModeButton(true);
}

void CTerminalBar::OnDisconnect()
{
    ClosePort();
    // Outside run mode, the board mode is reset to 0 on disconnect.
    if (!host_.GetRunMode())
        host_.SetBoardMode(0);
}

void CTerminalBar::OnToggleConnect()
{
    // Unlike OnConnect, a failed open here shows no message box; reportOpenFailure's build lines
    // are all the user sees.
    if (IsConnected())
        ClosePort();
    else
        OpenPort();
}

void CTerminalBar::setLogging(int on)
{
    COptions& options = host_.GetOptions();
    // Logging needs a file name; without one the option is left unchanged and a message says so.
    if (options.terminal.LogFile.empty()) {
        platform::messageBox(platform::loadString(IDS_NO_LOG_FILE), {}, platform::MB_OK);
        return;
    }
    options.terminal.LogToFile = on;
    // Applied without touching the port; SetLog opens or closes the file.
    ApplySettings(options.terminal, false);
}

void CTerminalBar::OnStartLogging()
{
    setLogging(1);
}

void CTerminalBar::OnStopLogging()
{
    setLogging(0);
}

void CTerminalBar::AddCommands(platform::CommandMap& commands)
{
    using platform::CommandUpdate;
    commands.on(cmd::TERMINAL_TOGGLE_CONNECT, [this] { OnToggleConnect(); });
    commands.onUpdate(cmd::TERMINAL_TOGGLE_CONNECT, [this](CommandUpdate& u) {
        u.enable();
        u.setText(platform::loadString(IsConnected() ? IDS_TERMINAL_DISCONNECT : IDS_TERMINAL_CONNECT));
    });
    commands.on(cmd::TERMINAL_CONNECT, [this] { OnConnect(); });
    // Connect stays enabled while the loader holds the port, so the terminal can take it over,
    // while Disconnect is disabled then.
    commands.onUpdate(cmd::TERMINAL_CONNECT, [this](CommandUpdate& u) { u.enable(!IsConnected() || loaderMode_); });
    commands.on(cmd::TERMINAL_DISCONNECT, [this] { OnDisconnect(); });
    commands.onUpdate(cmd::TERMINAL_DISCONNECT, [this](CommandUpdate& u) { u.enable(IsConnected() && !loaderMode_); });
    commands.on(cmd::TERMINAL_START_LOGGING, [this] { OnStartLogging(); });
    // Start and Stop are enabled by the stored option, not by whether the log file actually
    // opened.
    commands.onUpdate(cmd::TERMINAL_START_LOGGING, [this](CommandUpdate& u) { u.enable(host_.GetOptions().terminal.LogToFile == 0); });
    commands.on(cmd::TERMINAL_STOP_LOGGING, [this] { OnStopLogging(); });
    commands.onUpdate(cmd::TERMINAL_STOP_LOGGING, [this](CommandUpdate& u) { u.enable(host_.GetOptions().terminal.LogToFile == 1); });
    commands.on(cmd::TERMINAL_CLEAR, [this] { ClearWindow(); });
}

} // namespace ide
