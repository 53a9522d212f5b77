/*
 * Keeps one buffer per memory space and shows the chosen space in the hex view. The session names
 * the spaces with ResetMemorySpaces and SetMemorySpace, in index order, then delivers bytes with
 * SetSpaceData. Only data for the shown space reaches the view; other spaces wait in their buffers
 * until OnSpaceChosen. The hex view writes back through WriteByte, which changes the buffer and
 * the simulator, and the variables window reads the buffers through GetSpaceBytes. resizeEvent
 * places the four children by hand, on one row or two.
 */
#include "ide/debugger/ui/CMemoryBar.h"

#include "ide/debugger/CIdeDebug.h"
#include "ide/debugger/ui/CIdeHexEdit.h"
#include "ide/debugger/ui/CIdeMaskedHexEdit.h"
#include "ide/debugger/ui/DebugStatusText.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cstdlib>

namespace ide {

CMemoryBar::CMemoryBar(QWidget* parent)
    : QWidget(parent), hex_(new CIdeHexEdit(this)), list_(new QComboBox(this)), address_(new CIdeMaskedHexEdit(this)),
      label_(new QLabel(QStringLiteral("&Address:"), this))
{
    setObjectName(QStringLiteral("MemoryBar"));
    list_->setObjectName(QStringLiteral("SpaceList%1").arg(kSpaceListId));
    label_->setBuddy(address_);
    label_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    // The hex view's model calls WriteByte and IsByteAvailable back on this window.
    hex_->SetOwner(this);
    connect(list_, &QComboBox::activated, this, &CMemoryBar::OnSpaceChosen);
    address_->entered = [this] { OnAddressEntered(); };
    list_->setCurrentIndex(shown_);
}

// --- the session's side ----------------------------------------------------------------------

void CMemoryBar::BeginStop()
{
    hex_->BeginStop();
}

void CMemoryBar::ResetMemorySpaces()
{
    // Another session may name fewer spaces, or the same ones with other sizes.
    spaceCount_ = 0;
    FillSpaceList();
}

void CMemoryBar::SetMemorySpace(int index, const std::string& name, uint32_t size)
{
    // Spaces are added in order. An index may replace an existing space or append right after the
    // last one, never leave a gap. Anything from kMaxSpaces on is ignored.
    if (index < 0 || index > spaceCount_ || index >= kMaxSpaces)
        return;
    MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(index)];
    space.name = name;
    space.capacity = size;
    // Nothing of the new buffer has been read yet.
    space.length = 0;
    // The whole capacity is zero-filled at once, so GetSpaceBytes can hand out any offset below
    // capacity before any read arrives.
    space.bytes.assign(size, 0);
    if (index == spaceCount_)
        ++spaceCount_;
    FillSpaceList();
}

void CMemoryBar::FillSpaceList()
{
    list_->clear();
    for (int i = 0; i < spaceCount_; ++i)
        list_->addItem(QString::fromStdString(spaces_[static_cast<std::size_t>(i)].name));
    // -1 leaves the combo box without a current item while shown_ lies past the new count.
    list_->setCurrentIndex(shown_ < spaceCount_ ? shown_ : -1);
}

void CMemoryBar::ClearAll()
{
    for (int i = 0; i < spaceCount_; ++i) {
        MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(i)];
        std::fill(space.bytes.begin(), space.bytes.end(), uint8_t{0});
    }
    // Only the view is emptied; the buffers keep their size, and their lengths stay as they were.
    hex_->SetData(nullptr, 0);
}

void CMemoryBar::SetSpaceData(int index, const uint8_t* bytes, uint32_t count)
{
    if (index < 0 || index >= spaceCount_)
        return;
    MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(index)];
    // Too many bytes, or a count with no bytes, are ignored. A shorter read leaves the rest of the
    // buffer as it was.
    if (count > space.capacity || (!bytes && count))
        return;
    std::copy(bytes, bytes + count, space.bytes.begin());
    space.length = count;
    // A session with fewer spaces than the one before: its first space is shown.
    if (shown_ >= spaceCount_) {
        shown_ = 0;
        list_->setCurrentIndex(0);
    }
    // Data for other spaces only fills their buffers.
    if (index == shown_)
        hex_->SetData(space.bytes.data(), space.length);
}

uint8_t* CMemoryBar::GetSpaceBytes(uint32_t offset, int index, uint32_t* available)
{
    if (available)
        *available = 0;
    if (index < 0 || spaceCount_ == 0)
        return nullptr;
    // An index past the spaces falls back to the first space rather than failing.
    if (index >= spaceCount_)
        index = 0;
    MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(index)];
    if (offset >= space.capacity)
        return nullptr;
    // Counted from capacity, not length, so bytes the last read did not deliver are handed out
    // too: zeros or earlier data.
    if (available)
        *available = space.capacity - offset;
    return space.bytes.data() + offset;
}

// --- the user's side -------------------------------------------------------------------------

void CMemoryBar::OnSpaceChosen(int index)
{
    if (index < 0 || index >= spaceCount_)
        return;
    shown_ = index;
    const MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(index)];
    // Empty data first, so that caret, selection and scroll position start afresh.
    hex_->SetData(nullptr, 0);
    hex_->SetData(space.bytes.data(), space.length);
}

void CMemoryBar::OnAddressEntered()
{
    if (!address_->IsEntered())
        return;
    address_->ClearEntered();
    const std::string text = address_->text().toStdString();
    char* end = nullptr;
    // Base 16 takes the "0x" prefix. Only text with no number at its start is ignored.
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str())
        return;
    // Values above 32 bits are clamped to 0xFFFFFFFF, which matters where unsigned long is 64
    // bits.
    hex_->GoTo(static_cast<uint32_t>(std::min<unsigned long>(value, 0xFFFFFFFFul)));
    hex_->setFocus();
}

bool CMemoryBar::WriteByte(uint32_t offset, uint8_t value)
{
    if (shown_ >= spaceCount_)
        return false;
    MemorySpaceBuffer& space = spaces_[static_cast<std::size_t>(shown_)];
    CIdeDebug* session = session_ ? session_() : nullptr;
    // Only bytes the last read delivered can be written, and only while a session exists.
    if (offset >= space.length || !session)
        return false;
    if (session->IsBusy()) {
        ShowDebugStatusText(this, kMemoryWhileRunningText);
        return false;
    }
    space.bytes[offset] = value;
    // The byte goes to the shown space at the same offset; success means the session returned 0.
    return session->WriteMemory(offset, &value, 1, shown_, CIdeDebug::kMemory) == 0;
}

// --- layout ----------------------------------------------------------------------------------

void CMemoryBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QRect r = rect();
    const int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    // Each row is at least 20 pixels high, or taller if the combo box needs it.
    const int row = std::max(20, list_->sizeHint().height());
    // The label as wide as its text needs, at least the 40 pixels the layout counts on.
    const int labelWidth = std::max(40, label_->sizeHint().width());
    // Wider than 280 pixels: list, label and entry share the top row. For example, with width 400
    // and label width 50, the entry starts at 176 and is 400-126-50 = 224 wide.
    if (width > 280) {
        list_->setGeometry(left + 2, top, 120, row);
        label_->setGeometry(left + 124, top, labelWidth, row);
        address_->setGeometry(left + 126 + labelWidth, top, std::max(0, width - 126 - labelWidth), row);
        hex_->setGeometry(left, top + row + 3, width, std::max(0, height - row - 3));
    } else {
        // Narrower: the list takes the first row and label and entry the second. The hex view
        // starts below both rows and their 3-pixel gaps.
        list_->setGeometry(left + 2, top, std::max(0, width - 4), row);
        label_->setGeometry(left + 2, top + row + 3, labelWidth, row);
        address_->setGeometry(left + 4 + labelWidth, top + row + 3, std::max(0, width - 6 - labelWidth), row);
        hex_->setGeometry(left, top + 2 * (row + 3), width, std::max(0, height - 2 * (row + 3)));
    }
}

} // namespace ide
