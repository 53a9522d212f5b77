// The memory window's address entry: "0x" and up to eight hexadecimal digits. Enter goes to
// the address typed; typing alone goes nowhere.
#pragma once

#include <QLineEdit>

#include <functional>

namespace ide {

class CIdeMaskedHexEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kControlId = 130;

    explicit CIdeMaskedHexEdit(QWidget* parent = nullptr);

    // Called with the entry's text when Enter is pressed (the owner's OnAddressEntered).
    std::function<void()> entered;
    // Set by Enter, cleared by the owner once it went to the address.
    bool IsEntered() const { return entered_; }
    void ClearEntered() { entered_ = false; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool entered_ = false;
};

} // namespace ide
