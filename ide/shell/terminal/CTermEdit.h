// The text window of the serial terminal: shows received text by the terminal's line rules
// within a size cap, sends typed keys (the VT100 key map, Ctrl letters as control codes) and
// pasted text to the port, echoes them locally when asked, and logs received text to a file.
#pragma once

#include "ide/settings/LOGFONT.h"
#include "ide/shell/terminal/TerminalText.h"
#include "platform/UniqueFd.h"

#include <QPlainTextEdit>

#include <functional>
#include <memory>
#include <string>

class QStringDecoder;

namespace ide {

class CTermEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // The window keeps fewer than this many characters: 4097 go from its start at a time.
    static constexpr int kCapacity = 16384;
    static constexpr int kDropCount = 4097;

    // send: the bytes for the port; it answers whether the port took them (false when closed).
    using Sender = std::function<void(const std::string& bytes)>;
    explicit CTermEdit(Sender send, QWidget* parent = nullptr);
    ~CTermEdit() override;

    void SetLocalEcho(bool echo) { localEcho_ = echo; }
    void SetEncoding(TerminalEncoding encoding);
    TerminalEncoding Encoding() const { return encoding_; }
    void SetTermFont(const LOGFONT& font);

    // Shows a batch of received (filtered) bytes and logs it when the log is open.
    void AppendReceivedText(const std::string& bytes);

    void SetLog(bool enabled, const std::string& path);
    void CloseLog();
    bool IsLogOpen() const { return static_cast<bool>(log_); }

    // The window's characters (a line end counts one).
    int CharacterCount() const;

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // Whether the key is the terminal's (it is sent, not taken by a menu shortcut).
    bool isTerminalKey(const QKeyEvent* e) const;
    void sendText(const QString& text);
    // Shows text by the line rules at the end of the window; the shown bytes are returned.
    std::string show(const std::string& bytes, bool received);
    void WriteLog(const std::string& bytes);
    QString decode(const std::string& bytes, bool received);

    Sender send_;
    bool localEcho_ = false;
    TerminalEncoding encoding_ = TerminalEncoding::Latin1;
    std::unique_ptr<QStringDecoder> utf8_;
    platform::UniqueFd log_;
    bool logEnabled_ = false;
    std::string logPath_;
};

} // namespace ide
