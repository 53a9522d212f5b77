/*
 * Shows eight LEDs for one simulated port and eight switches that drive another, using a callback
 * to write the switch port. The constructor builds the widgets and connects each switch and port
 * choice. From then on ShowPorts stores the port values it is given and repaints the LEDs through
 * UpdateLeds. WriteSwitches sends the switch byte for the chosen port until SetDetached clears the
 * callback and disables the switches.
 */
#include "outside/ledplugin/LedWindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledplugin {

namespace {

// One round LED: lit (red) or dark; its "lit" property says which.
class Led : public QWidget {
public:
    // The lit state is kept in a Qt dynamic property, starting dark.
    explicit Led(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(22, 22);
        setProperty("lit", false);
    }
    void SetLit(bool lit)
    {
        // Repaints only when the state changes, so repeated port updates with the same value cost
        // nothing.
        if (property("lit").toBool() == lit)
            return;
        setProperty("lit", lit);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool lit = property("lit").toBool();
        painter.setPen(QPen(QColor(60, 20, 20), 1.5));
        painter.setBrush(lit ? QColor(255, 40, 30) : QColor(90, 30, 30));
        // The body is inset 2 pixels inside the 22-pixel square so the 1.5-pixel outline is not
        // clipped; a lit LED also gets a small highlight.
        painter.drawEllipse(rect().adjusted(2, 2, -2, -2));
        if (lit) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 200, 190));
            painter.drawEllipse(QRectF(6, 6, 5, 5));
        }
    }
};

// A choice of ports P0 up to kPorts - 1, with the index of the port chosen at start.
QComboBox* portChoice(QWidget* parent, int current, const char* name, const char* tip)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    for (int p = 0; p < LedWindow::kPorts; ++p)
        box->addItem(QStringLiteral("P%1").arg(p));
    box->setCurrentIndex(current);
    box->setToolTip(QString::fromUtf8(tip));
    return box;
}

} // namespace

LedWindow::LedWindow(std::function<void(int, uint8_t)> write, QWidget* parent)
    : QWidget(parent), write_(std::move(write)),
      ledPortChoice_(portChoice(this, 1, "ledPort", "The port whose pins the LEDs show (an LED lights on a low pin).")),
      switchPortChoice_(portChoice(this, 3, "switchPort", "The port the switches drive (a pressed switch pulls its pin low).")),
      state_(new QLabel(QStringLiteral("Debugging"), this))
{
    setObjectName(QStringLiteral("LedPluginWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating); // the editor keeps the keys when the session starts
    setWindowTitle(QStringLiteral("Port LEDs"));
    auto* grid = new QGridLayout;
    // Bit 7 goes in column 0, so the pins read from the most significant bit down. Row 0 holds the
    // bit number, row 1 the LED and row 2 the switch.
    for (int bit = 7, column = 0; bit >= 0; --bit, ++column) {
        auto* number = new QLabel(QString::number(bit), this);
        number->setAlignment(Qt::AlignCenter);
        grid->addWidget(number, 0, column, Qt::AlignCenter);
        auto* led = new Led(this);
        led->setObjectName(QStringLiteral("led%1").arg(bit));
        led->setToolTip(QStringLiteral("Pin %1 of the LEDs' port: lit while the pin is low.").arg(bit));
        grid->addWidget(led, 1, column, Qt::AlignCenter);
        leds_[static_cast<size_t>(bit)] = led;
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("switch%1").arg(bit));
        button->setCheckable(true);
        button->setFixedSize(26, 34);
        button->setToolTip(QStringLiteral("Switch %1: pressed, it pulls pin %1 of the switches' port low.").arg(bit));
        grid->addWidget(button, 2, column, Qt::AlignCenter);
        switches_[static_cast<size_t>(bit)] = button;
        // Any switch toggled sends the whole byte of all eight switches again.
        connect(button, &QPushButton::toggled, this, [this] { WriteSwitches(); });
    }
    auto* choices = new QHBoxLayout;
    choices->addWidget(new QLabel(QStringLiteral("LEDs on"), this));
    choices->addWidget(ledPortChoice_);
    choices->addSpacing(12);
    choices->addWidget(new QLabel(QStringLiteral("Switches on"), this));
    choices->addWidget(switchPortChoice_);
    choices->addStretch();
    choices->addWidget(state_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(choices);
    // These connections are made after the choices are set to P1 and P3, so choosing the first
    // ports does not write anything.
    connect(ledPortChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        ledPort_ = index;
        UpdateLeds();
    });
    connect(switchPortChoice_, &QComboBox::currentIndexChanged, this, [this](int index) {
        switchPort_ = index;
        WriteSwitches();
    });
    UpdateLeds();
}

uint8_t LedWindow::SwitchValue() const
{
    // Every pin starts high and each pressed switch clears its bit. With switches 0 and 3 pressed,
    // the value is 0xFF & ~0x09 = 0xF6.
    uint8_t value = 0xFF;
    for (int bit = 0; bit < 8; ++bit)
        if (switches_[static_cast<size_t>(bit)]->isChecked())
            value = static_cast<uint8_t>(value & ~(1u << bit));
    return value;
}

void LedWindow::WriteSwitches()
{
    // After SetDetached write_ is empty, so switches toggled then write nothing.
    if (write_)
        write_(switchPort_, SwitchValue());
}

void LedWindow::ShowPorts(const std::array<int32_t, kPorts>& pins)
{
    for (size_t p = 0; p < pins.size(); ++p)
        if (pins[p] >= 0)
            ports_[p] = pins[p];
    UpdateLeds();
}

void LedWindow::UpdateLeds()
{
    const int pins = LedPortValue();
    for (int bit = 0; bit < 8; ++bit)
        static_cast<Led*>(leds_[static_cast<size_t>(bit)])->SetLit(pins >= 0 && !(pins & (1 << bit)));
}

void LedWindow::SetDetached()
{
    write_ = nullptr;
    state_->setText(QStringLiteral("Not debugging"));
    // The switches are disabled so they cannot suggest they still drive a port once nothing
    // receives their writes.
    for (QPushButton* button : switches_)
        button->setEnabled(false);
}

} // namespace ledplugin
