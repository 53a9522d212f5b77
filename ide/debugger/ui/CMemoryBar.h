// The memory window: the simulated device's memory one space at a time as a hex view, with
// the list of the simulator's spaces and an address entry. The window keeps a copy of the
// first 64 KB of every space, which the debug session fills after every stop and the
// variables window reads. A byte typed over goes straight to the simulator through the
// session, which then refreshes the other debugger windows; while the program runs, or
// with no session, the byte is refused and stays.
#pragma once

#include "ide/debugger/HexEditModel.h"
#include "ide/debugger/IDebugWindows.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;

namespace ide {

class CIdeDebug;
class CIdeHexEdit;
class CIdeMaskedHexEdit;

// One memory space of the simulator as the window keeps it.
struct MemorySpaceBuffer {
    std::string name;
    uint32_t capacity = 0;   // the space's size as the simulator reports it
    uint32_t length = 0;     // how many bytes the last read delivered
    std::vector<uint8_t> bytes; // capacity bytes
};

class CMemoryBar : public QWidget, public IDebugMemoryWindow, public IdeHexEditModel::Owner {
    Q_OBJECT
public:
    static constexpr int kMaxSpaces = 16;
    static constexpr int kSpaceListId = 180;

    explicit CMemoryBar(QWidget* parent = nullptr);

    // Where the window finds the application's current session (null while none runs).
    void SetSession(std::function<CIdeDebug*()> session) { session_ = std::move(session); }

    // Called by the debug session.
    void BeginStop() override;
    void ResetMemorySpaces() override;
    void SetMemorySpace(int index, const std::string& name, uint32_t size) override;
    void ClearAll() override;
    void SetSpaceData(int index, const uint8_t* bytes, uint32_t count) override;
    // Called by the variables window.
    uint8_t* GetSpaceBytes(uint32_t offset, int space, uint32_t* available = nullptr) override;

    // Called by the hex view.
    bool WriteByte(uint32_t offset, uint8_t value) override;
    bool IsByteAvailable(uint32_t) override { return true; }

    void OnAddressEntered();
    // The user picked a space in the list.
    void OnSpaceChosen(int index);

    int GetSpaceCount() const { return spaceCount_; }
    int GetShownSpace() const { return shown_; }
    const MemorySpaceBuffer& GetSpace(int index) const { return spaces_.at(static_cast<std::size_t>(index)); }
    CIdeHexEdit* HexView() const { return hex_; }
    QComboBox* SpaceList() const { return list_; }
    CIdeMaskedHexEdit* AddressEntry() const { return address_; }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FillSpaceList();

    std::function<CIdeDebug*()> session_;
    CIdeHexEdit* hex_;
    QComboBox* list_;
    CIdeMaskedHexEdit* address_;
    QLabel* label_;
    std::array<MemorySpaceBuffer, kMaxSpaces> spaces_;
    int spaceCount_ = 0;
    int shown_ = 0;
};

} // namespace ide
