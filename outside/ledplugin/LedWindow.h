// The window of the port LEDs plug-in: the eight LEDs of one port and eight switches on
// another, as on a small 8051 board (an LED lights on a low pin; a pressed switch pulls its
// pin low). It lives on the user-interface thread; the plug-in object hands it the ports'
// values, and it hands the switches' byte to the writer it was given.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace ledplugin {

class LedWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ledPortValue READ LedPortValue)
public:
    static constexpr int kPorts = 4; // P0-P3

    // write takes the port index and the byte the switches drive onto it.
    explicit LedWindow(std::function<void(int port, uint8_t value)> write, QWidget* parent = nullptr);

    // The ports' pins as the device reads them; -1 for a port it did not report.
    void ShowPorts(const std::array<int32_t, kPorts>& pins);
    // Debugging ended: the switches no longer reach a device.
    void SetDetached();

    // The pins of the LEDs' port as last shown; -1 before any.
    int LedPortValue() const { return ports_[static_cast<size_t>(ledPort_)]; }
    int SwitchPort() const { return switchPort_; }
    // The byte the switches drive: bit n low while switch n is pressed.
    uint8_t SwitchValue() const;

private:
    void WriteSwitches();
    void UpdateLeds();

    std::function<void(int, uint8_t)> write_;
    std::array<int32_t, kPorts> ports_{-1, -1, -1, -1};
    int ledPort_ = 1;
    int switchPort_ = 3;
    std::array<QWidget*, 8> leds_{};
    std::array<QPushButton*, 8> switches_{};
    QComboBox* ledPortChoice_;
    QComboBox* switchPortChoice_;
    QLabel* state_;
};

} // namespace ledplugin
