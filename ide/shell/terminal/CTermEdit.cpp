/*
 * Implements the terminal window on top of QPlainTextEdit. Received bytes pass through the line
 * rules, are decoded by the chosen encoding and placed at the end of the document, which is
 * trimmed from the start to stay under kCapacity. Keys, pastes and drops never edit the text: they
 * are turned into bytes and handed to the Sender, and only local echo shows them. Received text,
 * after the line rules, is appended to a log file that this window holds under an exclusive lock.
 */
#include "ide/shell/terminal/CTermEdit.h"

#include "ide/settings/ui/LogFontConversion.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <optional>

namespace ide {

namespace {

// These keys have a fixed terminal meaning; keyPressEvent sends each one's TerminalKeyBytes.
std::optional<TerminalKey> mappedKey(int key)
{
    switch (key) {
    case Qt::Key_End: return TerminalKey::End;
    case Qt::Key_Home: return TerminalKey::Home;
    case Qt::Key_Left: return TerminalKey::Left;
    case Qt::Key_Up: return TerminalKey::Up;
    case Qt::Key_Right: return TerminalKey::Right;
    case Qt::Key_Down: return TerminalKey::Down;
    case Qt::Key_F1: return TerminalKey::F1;
    case Qt::Key_F2: return TerminalKey::F2;
    case Qt::Key_F3: return TerminalKey::F3;
    case Qt::Key_F4: return TerminalKey::F4;
    case Qt::Key_Escape: return TerminalKey::Escape;
    default: return std::nullopt;
    }
}

// Matches Ctrl with any letter, whatever other modifiers are down.
bool isCtrlLetter(const QKeyEvent* e)
{
    return (e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z;
}

std::u32string toU32(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
}

} // namespace

CTermEdit::CTermEdit(Sender send, QWidget* parent) : QPlainTextEdit(parent), send_(std::move(send))
{
    setObjectName(QStringLiteral("TermEdit"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Undo, drops and Tab-as-focus-change are switched off because the text is terminal output,
    // not an editable document.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setTabChangesFocus(false);
}

CTermEdit::~CTermEdit() = default;

void CTermEdit::SetEncoding(TerminalEncoding encoding)
{
    encoding_ = encoding;
    // A new encoding drops the decoder, so a UTF-8 character half received under the old setting
    // is not completed with the new bytes.
    utf8_.reset();
}

void CTermEdit::SetTermFont(const LOGFONT& font)
{
    setFont(LogFontToQFont(font));
}

int CTermEdit::CharacterCount() const
{
    // QTextDocument counts a final paragraph separator, so an empty window gives 0.
    return document()->characterCount() - 1;
}

QString CTermEdit::decode(const std::string& bytes, bool received)
{
    if (encoding_ == TerminalEncoding::Latin1)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Echoed text is decoded without state, so it cannot consume or complete a received character
    // waiting in utf8_.
    if (!received)
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // A received character split between two batches is completed by the next one.
    if (!utf8_)
        utf8_ = std::make_unique<QStringDecoder>(QStringDecoder::Utf8);
    return (*utf8_)(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string CTermEdit::show(const std::string& bytes, bool received)
{
    TerminalLines lines = ApplyTerminalLineRules(bytes, encoding_);
    QTextCursor cursor(document());
    // Before inserting, kDropCount characters are dropped from the start until fewer than
    // kCapacity remain; for example, 16400 characters become 12303.
    while (CharacterCount() >= kCapacity) {
        cursor.setPosition(0);
        cursor.setPosition(kDropCount, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    QString text = decode(lines.text, received);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A batch larger than the window shows its end only.
    if (text.size() >= kCapacity) {
        // Only the last kCapacity - kDropCount = 12287 characters are kept, they replace
        // everything, and nothing before them is left to erase.
        text = text.right(kCapacity - kDropCount);
        setPlainText(QString());
        lines.eraseAtEnd = 0;
    }
    const int end = CharacterCount();
    // The line rules ask for eraseAtEnd characters to go from the end. The selection from end -
    // erase to end is replaced by the new text, and erase is clamped so it never reaches before
    // the start.
    const int erase = std::min<int>(static_cast<int>(lines.eraseAtEnd), end);
    cursor.setPosition(end);
    cursor.setPosition(end - erase, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    // Moving the view's cursor to the end of the insertion keeps the newest text in view.
    setTextCursor(cursor);
    ensureCursorVisible();
    // The log gets these bytes after the line rules, not the raw input.
    return std::move(lines.text);
}

void CTermEdit::AppendReceivedText(const std::string& bytes)
{
    const std::string shown = show(bytes, true);
    if (log_)
        WriteLog(shown);
}

// --- keys and paste ---------------------------------------------------------------------

bool CTermEdit::isTerminalKey(const QKeyEvent* e) const
{
    // This test must match the branches of keyPressEvent: a key accepted here skips the frame's
    // shortcuts and has to be handled there.
    if (isCtrlLetter(e) || mappedKey(e->key()))
        return true;
    if (e->matches(QKeySequence::Paste))
        return true;
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty();
}

bool CTermEdit::event(QEvent* e)
{
    // Keys the terminal sends win over the frame's shortcuts (Ctrl+C, F4 ...).
    if (e->type() == QEvent::ShortcutOverride && isTerminalKey(static_cast<QKeyEvent*>(e))) {
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void CTermEdit::keyPressEvent(QKeyEvent* e)
{
    if (isCtrlLetter(e)) {
        // Ctrl+A to Ctrl+Z each become the single byte that ControlCode gives for the letter;
        // Ctrl+C, for example, passes 'C'.
        send_(std::string(1, static_cast<char>(ControlCode(static_cast<char32_t>('A' + (e->key() - Qt::Key_A))))));
        return;
    }
    if (auto key = mappedKey(e->key())) {
        send_(TerminalKeyBytes(*key));
        return;
    }
    // The Control key on its own sends nothing.
    if (e->key() == Qt::Key_Control)
        return;
    if (e->matches(QKeySequence::Paste)) {
        // paste() ends in insertFromMimeData, so the clipboard text is sent to the port, not
        // inserted.
        paste();
        return;
    }
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty()) {
        sendText(e->text());
        return;
    }
    // Page keys and the like move through the window as usual.
    QPlainTextEdit::keyPressEvent(e);
}

void CTermEdit::sendText(const QString& text)
{
    // Typed or pasted text is encoded in the window's current encoding before it goes to the port.
    const std::string bytes = EncodeTerminalText(toU32(text), encoding_);
    send_(bytes);
    // The echo shows what was sent; it is no received text, so it stays out of the log.
    if (localEcho_)
        show(bytes, false);
}

bool CTermEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

// Pasted or inserted text goes to the port through sendText; the window shows it only through
// echo.
void CTermEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        sendText(source->text());
}

void CTermEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("&Copy"), this, &QPlainTextEdit::copy);
    copy->setEnabled(textCursor().hasSelection());
    QAction* pasteAction = menu.addAction(QStringLiteral("&Paste"), this, &QPlainTextEdit::paste);
    // Paste is offered only when the clipboard holds text.
    pasteAction->setEnabled(QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText());
    menu.addSeparator();
    menu.addAction(QStringLiteral("Select &All"), this, &QPlainTextEdit::selectAll);
    // Clear only empties the window; the port and the log are untouched.
    menu.addAction(QStringLiteral("C&lear"), this, [this] { clear(); });
    menu.exec(e->globalPos());
}

// --- the log ----------------------------------------------------------------------------

void CTermEdit::SetLog(bool enabled, const std::string& path)
{
    // Nothing changes when the settings match and the log is open, while a log that failed to open
    // is tried again on each call.
    if (enabled == logEnabled_ && path == logPath_ && log_)
        return;
    CloseLog();
    logEnabled_ = enabled;
    logPath_ = path;
    if (!enabled || path.empty())
        return;
    // Writes are appended to an existing file, and a missing file is created with mode 0644.
    platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    // The log is this window's alone; a file another program holds stays closed, silently.
    if (!fd || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    log_ = std::move(fd);
}

void CTermEdit::CloseLog()
{
    log_.reset();
}

void CTermEdit::WriteLog(const std::string& bytes)
{
    // Writes until every byte is out: a partial write continues from where it stopped, EINTR
    // retries, and any other error or a zero-byte write drops the rest.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(log_.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace ide
