#include "platform/ui/QtMessagePresenter.h"

#include "platform/ui/DialogOwner.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace platform {

namespace {

constexpr unsigned kShowBox = 1;

QMessageBox::StandardButton toQt(int answer)
{
    switch (answer) {
    case IDCANCEL: return QMessageBox::Cancel;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// Swallows every key event while it is installed on the application.
class KeySwallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: return true;
        default: return false;
        }
    }
};

int fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

} // namespace

bool hasNoDisplay()
{
    const QString name = QGuiApplication::platformName();
    return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
}

QtMessagePresenter::QtMessagePresenter()
{
    if (hasNoDisplay())
        return;
    target_ = std::make_unique<MessageTarget>([](const Message& message) -> intptr_t {
        if (message.id != kShowBox)
            return 0;
        return show(*reinterpret_cast<const MessageBoxRequest*>(message.lParam));
    });
    previous_ = setMessagePresenter([this](const MessageBoxRequest& request) { return present(request); });
    installed_ = true;
}

QtMessagePresenter::~QtMessagePresenter()
{
    if (installed_)
        setMessagePresenter(std::move(previous_));
}

int QtMessagePresenter::present(const MessageBoxRequest& request)
{
    // On the user-interface thread the send runs the handler at once.
    const intptr_t answer = sendMessage(target_->handle(), kShowBox, 0, reinterpret_cast<intptr_t>(&request));
    return answer ? static_cast<int>(answer) : unattendedAnswer(request.style);
}

int QtMessagePresenter::show(const MessageBoxRequest& request)
{
    QMessageBox::StandardButtons buttons;
    QList<QMessageBox::StandardButton> order;
    switch (request.style & MB_TYPEMASK) {
    case MB_OKCANCEL: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case MB_YESNOCANCEL: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
    case MB_YESNO: order = {QMessageBox::Yes, QMessageBox::No}; break;
    default: order = {QMessageBox::Ok}; break;
    }
    for (auto b : order)
        buttons |= b;

    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.style & MB_ICONMASK) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }

    const QString caption = QString::fromStdString(request.caption);
    // Over the window it belongs to, whatever has the focus: the question may come from a
    // folder watcher, a timer or a worker's message while another program is in front.
    QMessageBox box(icon, caption, QString::fromStdString(request.text), buttons, dialogOwner());
    // A box is answered, not minimised or maximised: its title bar keeps the close button alone.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const int defIndex = static_cast<int>((request.style & MB_DEFMASK) >> 8);
    if (defIndex < order.size())
        box.setDefaultButton(order[defIndex]);
    // Closing the box without choosing answers as the unattended service would.
    box.setEscapeButton(toQt(unattendedAnswer(request.style)));
    // The keys still waiting when the box comes up were typed before it was there, meant for
    // the window under it: they must not answer it (a "y" typed on would say Yes).
    box.show();
    {
        KeySwallower swallower;
        qApp->installEventFilter(&swallower);
        // Timers wait: what they would do (a test's answer included) comes after the box.
        QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
        qApp->removeEventFilter(&swallower);
    }
    return fromQt(box.exec());
}

} // namespace platform
