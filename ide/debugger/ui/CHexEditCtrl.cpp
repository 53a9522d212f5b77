/*
 * A scroll-area widget that paints and edits the bytes held in a HexEditModel. The model owns the
 * data, selection, caret and scroll state. This widget turns Qt keys, mouse moves and scroll-bar
 * moves into model calls. After each change, Changed() pushes the model's positions back into the
 * scroll bars and repaints. The syncing_ flag keeps that push from echoing back into the model.
 * Commands the model returns for edit keys run here through the clipboard.
 */
#include "ide/debugger/ui/CHexEditCtrl.h"

#include "platform/ui/MenuTexts.h"
#include "platform/ui/ReadableColours.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ide {

namespace {

using Key = HexEditModel::Key;

// The control's own keys: they come before any shortcut of the window around it.
std::optional<Key> modelKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    // Shift arrives through keyPressEvent's separate shift flag, so both tab keys map to kTab.
    case Qt::Key_Backtab: return Key::kTab;
    case Qt::Key_Left: return Key::kLeft;
    case Qt::Key_Up: return Key::kUp;
    case Qt::Key_Right: return Key::kRight;
    case Qt::Key_Down: return Key::kDown;
    case Qt::Key_PageUp: return Key::kPageUp;
    case Qt::Key_PageDown: return Key::kPageDown;
    case Qt::Key_Home: return Key::kHome;
    case Qt::Key_End: return Key::kEnd;
    case Qt::Key_Insert: return Key::kInsert;
    case Qt::Key_Delete: return Key::kDelete;
    case Qt::Key_Backspace: return Key::kBackspace;
    default: return std::nullopt;
    }
}

bool isEditShortcut(const QKeyEvent* e)
{
    // Only Ctrl+C, X, V and Z count, whatever other modifiers are held.
    if (!(e->modifiers() & Qt::ControlModifier))
        return false;
    return e->key() == Qt::Key_C || e->key() == Qt::Key_X || e->key() == Qt::Key_V || e->key() == Qt::Key_Z;
}

bool isTypedCharacter(const QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = e->text();
    // A typed character needs a first character that is neither a control code below 0x20 nor DEL.
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

QFont controlFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    return font;
}

} // namespace

// Delegates to the model constructor with a new, empty model.
CHexEditCtrl::CHexEditCtrl(QWidget* parent) : CHexEditCtrl(std::make_unique<HexEditModel>(), parent)
{
}

CHexEditCtrl::CHexEditCtrl(std::unique_ptr<HexEditModel> model, QWidget* parent)
    : QAbstractScrollArea(parent), model_(std::move(model))
{
    setFont(controlFont());
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setCursor(Qt::IBeamCursor);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CHexEditCtrl::OnVerticalScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CHexEditCtrl::OnHorizontalScroll);
    // Runs after setFont so that the character cell size comes from the control's own font.
    Measure();
}

// --- the data and the options ----------------------------------------------------------------

void CHexEditCtrl::SetData(const uint8_t* bytes, uint32_t length)
{
    // Every setter forwards to the model and then calls Changed, so the scroll bars and the
    // picture follow each change.
    model_->SetData(bytes, length);
    Changed();
}

void CHexEditCtrl::SetSel(int64_t start, int64_t end)
{
    model_->SetSel(start, end);
    Changed();
}

void CHexEditCtrl::SetOptions(const HexEditModel::Options& options)
{
    model_->SetOptions(options);
    Changed();
}

void CHexEditCtrl::SetBytesPerRow(int count)
{
    model_->SetBytesPerRow(count);
    Changed();
}

void CHexEditCtrl::SetTopIndex(uint32_t offset)
{
    model_->SetTopIndex(offset);
    Changed();
}

QPoint CHexEditCtrl::CellCenter(int column, int row) const
{
    // Gives the pixel centre of a text cell after horizontal scrolling. With a 7-pixel character,
    // 14-pixel line, column 10, scroll 2 and row 3, it is (8·7+3, 3·14+7) = (59, 49).
    return {(column - model_->GetHorizontalScroll()) * charWidth_ + charWidth_ / 2, row * lineHeight_ + lineHeight_ / 2};
}

void CHexEditCtrl::Measure()
{
    const QFontMetrics metrics(font());
    // Clamped to 1 because both sizes divide the viewport size just below.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    lineHeight_ = std::max(1, metrics.height());
    // Only whole lines and columns count: a viewport 100 pixels high with 14-pixel lines holds 7
    // lines.
    model_->SetVisibleLines(viewport()->height() / lineHeight_);
    model_->SetVisibleColumns(viewport()->width() / charWidth_);
}

void CHexEditCtrl::Changed()
{
    UpdateScrollbars();
    viewport()->update();
}

void CHexEditCtrl::UpdateScrollbars()
{
    // setRange and setValue emit valueChanged; without this flag the handlers would feed the
    // scroll bars' values back into the model.
    syncing_ = true;
    const int perRow = model_->GetBytesPerRow();
    // Including the top index keeps a top beyond MaxTop inside the bar's range.
    const uint32_t highest = std::max(model_->MaxTop(), model_->GetTopIndex());
    QScrollBar* vertical = verticalScrollBar();
    // The vertical bar counts rows, not bytes: a highest offset of 256 with 16 bytes per row gives
    // a range of 0..16.
    vertical->setRange(0, static_cast<int>(highest / static_cast<uint32_t>(perRow)));
    vertical->setPageStep(std::max(1, model_->GetLinesPerPage()));
    vertical->setValue(static_cast<int>(model_->GetTopIndex() / static_cast<uint32_t>(perRow)));
    QScrollBar* horizontal = horizontalScrollBar();
    // The horizontal bar counts characters and has no range when everything fits.
    horizontal->setRange(0, std::max(0, model_->TotalColumns() - model_->VisibleColumns()));
    horizontal->setPageStep(model_->VisibleColumns());
    horizontal->setValue(model_->GetHorizontalScroll());
    syncing_ = false;
}

void CHexEditCtrl::OnVerticalScroll(int row)
{
    if (syncing_)
        return;
    model_->ScrollToRow(row);
    Changed();
}

void CHexEditCtrl::OnHorizontalScroll(int column)
{
    if (syncing_)
        return;
    model_->SetHorizontalScroll(column);
    Changed();
}

// --- painting --------------------------------------------------------------------------------

void CHexEditCtrl::paintEvent(QPaintEvent*)
{
    QPainter dc(viewport());
    const QPalette& colours = palette();
    // The background is filled before the no-data check, so an empty control is still cleared.
    dc.fillRect(viewport()->rect(), colours.color(QPalette::Base));
    const HexEditModel& m = *model_;
    if (!m.HasData())
        return;
    dc.setFont(font());
    const int w = charWidth_, lh = lineHeight_, h = m.GetHorizontalScroll();
    const int perRow = m.GetBytesPerRow();
    const HexEditModel::Options& options = m.GetOptions();
    uint32_t first = 0, last = 0;
    const bool selected = m.OrderedSel(first, last);
    // The selection is highlighted only in the column the model's mode points at: the hex column
    // for either nibble mode, the character column otherwise.
    const bool hexSelection = selected && m.GetMode() >= HexEditModel::kHighNibble;
    const bool charSelection = selected && m.GetMode() == HexEditModel::kCharColumn;
    const int ascent = QFontMetrics(font()).ascent();
    // What changed since the data before is red.
    const QColor changedColour = platform::readableText(Qt::red, colours.color(QPalette::Base));
    auto text = [&](int column, int row, const QString& s, bool highlight, bool changed = false) {
        // The cell spans as many character widths as s has characters and is shifted left by the
        // horizontal scroll.
        const QRect cell((column - h) * w, row * lh, w * static_cast<int>(s.size()), lh);
        if (highlight)
            dc.fillRect(cell, colours.color(QPalette::Highlight));
        dc.setPen(highlight ? colours.color(QPalette::HighlightedText) : changed ? changedColour : colours.color(QPalette::Text));
        dc.drawText(cell.x(), cell.y() + ascent, s);
    };
    const uint32_t length = m.GetLength();
    // Whole lines only, until the data ends.
    for (int row = 0; (row + 1) * lh <= viewport()->height(); ++row) {
        // This is computed in 64 bits so that a top near the end of the 32-bit range cannot wrap
        // around past length.
        const uint64_t rowStart = static_cast<uint64_t>(m.GetTopIndex()) + static_cast<uint64_t>(row) * perRow;
        if (rowStart >= length)
            break;
        const auto start = static_cast<uint32_t>(rowStart);
        if (options.showAddress)
            text(0, row, QString::fromStdString(m.FormatAddress(start)), false);
        for (int i = 0; i < perRow; ++i) {
            const uint32_t offset = start + static_cast<uint32_t>(i);
            if (offset >= length)
                break;
            // The selection is half-open: it covers first up to but not including last.
            const bool in = offset >= first && offset < last;
            const bool changed = m.IsChanged(offset);
            if (options.showHex)
                text(m.HexColumn() + 3 * i, row, QString::fromStdString(m.FormatHexByte(offset) + " "), in && hexSelection, changed);
            if (options.showChars)
                text(m.CharColumn() + i, row, QString(QLatin1Char(m.CharOfByte(offset))), in && charSelection, changed);
        }
    }
    // The caret inverts what it stands on; while a selection exists it is not shown.
    if (hasFocus() && !m.IsSelected() && length > 0) {
        const HexEditModel::Caret caret = m.GetCaret();
        // On the address the caret covers the whole address width; elsewhere it covers one
        // character.
        const QRect rect(caret.column * w, caret.row * lh, caret.address ? m.AddressWidth() * w : w, lh);
        if (viewport()->rect().intersects(rect)) {
            // XOR with white inverts the caret's cells, so the text under it stays readable.
            dc.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            dc.fillRect(rect, Qt::white);
        }
    }
}

void CHexEditCtrl::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // The visible lines and columns depend on the viewport size, so they are measured again before
    // the scroll bars are updated.
    Measure();
    Changed();
}

// --- keys ------------------------------------------------------------------------------------

bool CHexEditCtrl::event(QEvent* e)
{
    // Accepting the override hands these keys to keyPressEvent instead of letting the window's
    // shortcuts take them first.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (modelKey(key->key()) || isEditShortcut(key) || isTypedCharacter(key)) {
            e->accept();
            return true;
        }
    }
    // Tab moves between the columns, not to the next control.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // QWidget::event would otherwise use Tab for focus changes before keyPressEvent ever sees
        // it.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void CHexEditCtrl::keyPressEvent(QKeyEvent* e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    HexEditModel::Command command = HexEditModel::Command::kNone;
    // The order matters: navigation keys first, then Ctrl edit shortcuts, then printable text;
    // anything else goes to the base class unaccepted.
    if (const std::optional<Key> key = modelKey(e->key())) {
        command = model_->HandleKey(*key, shift, ctrl);
    } else if (isEditShortcut(e)) {
        // The shortcut letter reaches the model lower-cased and flagged as a control key; the
        // model answers with the command to run.
        command = model_->HandleChar(static_cast<char32_t>(QChar(e->key()).toLower().unicode()), true);
    } else if (isTypedCharacter(e)) {
        const char32_t ch = e->text().at(0).unicode();
        model_->HandleChar(ch, false);
    } else {
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    e->accept();
    // Runs clipboard commands after the model has handled the key, and Changed then shows the
    // result.
    RunCommand(command);
    Changed();
}

void CHexEditCtrl::RunCommand(HexEditModel::Command command)
{
    switch (command) {
    case HexEditModel::Command::kNone: break;
    case HexEditModel::Command::kCopy: OnEditCopy(); break;
    case HexEditModel::Command::kCut: OnEditCut(); break;
    case HexEditModel::Command::kPaste: OnEditPaste(); break;
    case HexEditModel::Command::kUndo: OnEditUndo(); break;
    case HexEditModel::Command::kDelete: OnEditDelete(); break;
    }
}

// --- mouse -----------------------------------------------------------------------------------

void CHexEditCtrl::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    // Focus is taken even when there is no data.
    setFocus(Qt::MouseFocusReason);
    if (!model_->HasData())
        return;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // A Shift-click without a selection first starts one at the current position, and the clicked
    // address then extends it.
    if (shift && !model_->IsSelected())
        model_->StartMouseSelection();
    const QPoint point = e->position().toPoint();
    if (model_->PointToAddress(point.x(), point.y(), charWidth_, lineHeight_) && shift)
        model_->ExtendSelectionToCurrent(true);
    pressed_ = true;
    dragging_ = shift;
    pressPoint_ = point;
    // The position at the press is kept as the anchor for a drag that starts later.
    pressCurrent_ = model_->GetCurrent();
    // A plain click drops any selection.
    if (!shift)
        model_->SetSel(-1, -1);
    Changed();
}

void CHexEditCtrl::mouseMoveEvent(QMouseEvent* e)
{
    if (!pressed_ || !(e->buttons() & Qt::LeftButton) || !model_->HasData())
        return;
    QPoint point = e->position().toPoint();
    if (!dragging_) {
        // Movement shorter than the platform's drag distance still counts as a click. Once a drag
        // starts, the selection is anchored at the press position.
        if ((point - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragging_ = true;
        model_->SetSel(pressCurrent_, pressCurrent_);
    }
    // Beyond the window the view scrolls a line towards the point.
    if (point.y() < 0) {
        model_->ScrollLineUp();
        point.setY(0);
    } else if (point.y() >= viewport()->height()) {
        model_->ScrollLineDown();
        point.setY(std::max(0, viewport()->height() - 1));
    }
    // A point left of the viewport is treated as x = 0.
    if (model_->PointToAddress(std::max(0, point.x()), point.y(), charWidth_, lineHeight_))
        model_->ExtendSelectionToCurrent(true);
    Changed();
}

void CHexEditCtrl::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        pressed_ = dragging_ = false;
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void CHexEditCtrl::focusInEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusInEvent(e);
    // The caret is painted only with focus, so gaining or losing focus must repaint.
    viewport()->update();
}

void CHexEditCtrl::focusOutEvent(QFocusEvent* e)
{
    QAbstractScrollArea::focusOutEvent(e);
    viewport()->update();
}

// --- commands --------------------------------------------------------------------------------

void CHexEditCtrl::OnEditCopy()
{
    const std::vector<uint8_t> bytes = model_->SelectedBytes();
    if (bytes.empty())
        return;
    // The clipboard takes ownership of the mime data.
    auto* mime = new QMimeData;
    // The selection goes out twice: as raw bytes under the control's binary format, and as the
    // model's text read as Latin-1.
    mime->setData(QString::fromLatin1(kBinaryDataFormat),
                  QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    mime->setText(QString::fromLatin1(model_->SelectedText()));
    QApplication::clipboard()->setMimeData(mime);
}

void CHexEditCtrl::OnEditCut()
{
    // Without a selection, cut does nothing, not even a copy.
    if (!model_->IsSelected())
        return;
    OnEditCopy();
    model_->DeleteSelection();
    Changed();
}

void CHexEditCtrl::OnEditPaste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    QByteArray block;
    // Raw bytes are preferred; otherwise plain text is converted to Latin-1 bytes.
    if (mime->hasFormat(QString::fromLatin1(kBinaryDataFormat)))
        block = mime->data(QString::fromLatin1(kBinaryDataFormat));
    else if (mime->hasText())
        block = mime->text().toLatin1();
    else
        return;
    model_->Paste(std::vector<uint8_t>(block.begin(), block.end()));
    Changed();
}

void CHexEditCtrl::OnEditDelete()
{
    model_->DeleteSelection();
    Changed();
}

void CHexEditCtrl::OnEditSelectAll()
{
    model_->SelectAll();
    Changed();
}

bool CHexEditCtrl::CanPaste() const
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // Checks the same two formats OnEditPaste accepts.
    return mime && (mime->hasText() || mime->hasFormat(QString::fromLatin1(kBinaryDataFormat)));
}

QMenu* CHexEditCtrl::MakeContextMenu()
{
    auto* menu = new QMenu(this);
    const bool selection = model_->IsSelected();
    // The keys the control itself takes (keyPressEvent), shown beside their items.
    const auto add = [&](MenuItem item, const char* label, const QKeySequence& key, void (CHexEditCtrl::*command)(), bool enabled) {
        // The label shows the shortcut the control handles itself. The action data keeps the
        // MenuItem so that ItemOf can map an action back.
        QAction* action = menu->addAction(platform::withKey(QString::fromLatin1(label), key), this, command);
        action->setData(static_cast<int>(item));
        action->setEnabled(enabled);
    };
    add(MenuItem::kUndo, "&Undo", Qt::CTRL | Qt::Key_Z, &CHexEditCtrl::OnEditUndo, false);
    menu->addSeparator();
    add(MenuItem::kCut, "Cu&t", Qt::CTRL | Qt::Key_X, &CHexEditCtrl::OnEditCut, selection);
    add(MenuItem::kCopy, "&Copy", Qt::CTRL | Qt::Key_C, &CHexEditCtrl::OnEditCopy, selection);
    add(MenuItem::kPaste, "&Paste", Qt::CTRL | Qt::Key_V, &CHexEditCtrl::OnEditPaste, CanPaste());
    add(MenuItem::kDelete, "&Delete", Qt::Key_Delete, &CHexEditCtrl::OnEditDelete, selection);
    menu->addSeparator();
    add(MenuItem::kSelectAll, "Select &All", {}, &CHexEditCtrl::OnEditSelectAll, true);
    return menu;
}

CHexEditCtrl::MenuItem CHexEditCtrl::ItemOf(const QAction* action)
{
    return static_cast<MenuItem>(action->data().toInt());
}

void CHexEditCtrl::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = MakeContextMenu();
    if (!menu)
        return;
    // A menu opened from the keyboard appears near the viewport's top-left corner; a mouse menu
    // appears at the pointer.
    const QPoint at = e->reason() == QContextMenuEvent::Keyboard ? viewport()->mapToGlobal(QPoint(5, 5)) : e->globalPos();
    menu->exec(at);
    // exec blocks until the menu closes, so the menu can be deleted right afterwards.
    delete menu;
}

} // namespace ide
