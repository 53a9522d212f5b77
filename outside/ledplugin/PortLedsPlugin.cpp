// The kit's visual plug-in "Tessaly.PortLeds": a window with the LEDs of one port and the
// switches of another. The debug session calls the object on its worker thread; the window
// lives on the user-interface thread, so everything the object tells it goes over as a
// queued call. The switches write through the session's dispatch object from the window's
// thread: the session makes such a write on its own thread when it next serves its messages.
#include "outside/ledplugin/LedWindow.h"
#include "platform/automation/PluginLibrary.h"

#include <QApplication>
#include <QMainWindow>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <memory>
#include <mutex>
#include <strings.h>

using namespace platform::automation;

namespace ledplugin {

namespace {

enum : DispId { kStartDebugging = 1, kEndDebugging = 2, kSetRegisters = 3 };

constexpr VarType kStartParams[] = {VT_DISPATCH};
constexpr VarType kSetRegistersParams[] = {VT_ARRAY | VT_BSTR, VT_ARRAY | VT_I4};
constexpr AutomationMember kMembers[] = {
    {"StartDebugging", kStartDebugging, kStartParams, 1},
    {"EndDebugging", kEndDebugging, nullptr, 0},
    {"SetRegisters", kSetRegisters, kSetRegistersParams, 2},
};
constexpr const char* kClsid = "{3F6A2B10-5C4D-4E8F-9A1B-2C3D4E5F6A71}";
constexpr int32_t kImplements[] = {1};
constexpr AutomationType kTypes[] = {
    {"PortLeds", kClsid, TKIND_COCLASS, nullptr, 0, kImplements, 1, -1},
    {"IPortLeds", "{3F6A2B10-5C4D-4E8F-9A1B-2C3D4E5F6A72}", TKIND_DISPATCH, kMembers, 3, nullptr, 0, -1},
};
constexpr AutomationTypeLibrary kLibrary = {kAutomationTypeLibraryVersion, kTypes, 2};

// What the object and its window share across the two threads.
struct Link {
    QPointer<LedWindow> window; // the user-interface thread's
    QRect placed;               // where it opened
    std::mutex mutex;           // guards the two below
    std::array<int32_t, LedWindow::kPorts> latest{-1, -1, -1, -1};
    bool updateQueued = false;
};

// Where the user put the window in a session: the windows of later sessions open there.
QRect g_lastPlace;

// The application's main window: the window's owner, which it stays above and goes with.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

// A new window stands where the user put the last one, else beside its owner's right edge;
// with no room there (a maximised owner) over the owner's right part, below its menus and
// toolbars, and always inside the owner's screen.
void place(QWidget& window, QWidget* owner)
{
    window.adjustSize();
    if (g_lastPlace.isValid()) {
        window.setGeometry(g_lastPlace);
        return;
    }
    if (!owner)
        return;
    const QRect frame = owner->frameGeometry();
    QScreen* screen = owner->screen();
    const QRect room = screen ? screen->availableGeometry() : frame;
    QPoint at(frame.right() + 1, frame.top());
    if (at.x() + window.width() - 1 > room.right())
        if (auto* main = qobject_cast<QMainWindow*>(owner); main && main->centralWidget())
            at.setY(main->centralWidget()->mapToGlobal(QPoint(0, 0)).y());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - window.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - window.height())));
    window.move(at);
}

// Runs fn on the user-interface thread, later; nothing happens without an application.
void onUiThread(std::function<void()> fn)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

class PortLeds final : public DispatchObject {
public:
    HResult GetIDsOfNames(const std::string& name, DispId* id) override
    {
        for (const AutomationMember& m : kMembers)
            if (::strcasecmp(m.name, name.c_str()) == 0) {
                *id = m.id;
                return S_OK;
            }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HResult Invoke(DispId member, uint16_t, std::span<Variant> args, Variant*) override
    {
        switch (member) {
        case kStartDebugging:
            if (args.size() != 1 || !args[0].AsObject())
                return DISP_E_TYPEMISMATCH;
            Start(args[0].AsObject());
            return S_OK;
        case kEndDebugging: End(); return S_OK;
        case kSetRegisters: {
            const auto* values = args.size() == 2 ? args[0].AsInts() : nullptr;
            const auto* names = args.size() == 2 ? args[1].AsTexts() : nullptr;
            if (!names || !values || names->size() != values->size())
                return DISP_E_TYPEMISMATCH;
            Show(*names, *values);
            return S_OK;
        }
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ~PortLeds()
    {
        End();
        onUiThread([link = link_] {
            if (link->window && link->window->geometry() != link->placed)
                g_lastPlace = link->window->geometry();
            delete link->window.data();
        });
    }

    void Start(IDispatch* bridge)
    {
        started_ = true;
        onUiThread([link = link_, bridge = DispatchRef::Share(bridge)] {
            auto write = [bridge](int port, uint8_t value) {
                CallByName(*bridge, "SetRegister", {Variant::Text("P" + std::to_string(port)), Variant::Int(value)});
            };
            delete link->window.data(); // a window of an earlier start
            // A tool window of the main window: above it, never behind it, and gone with it.
            QWidget* owner = mainWindow();
            link->window = new LedWindow(write, owner);
            link->window->setWindowFlag(Qt::Tool);
            place(*link->window, owner);
            link->window->show();
            link->placed = link->window->geometry();
        });
    }

    void Show(const std::vector<std::string>& names, const std::vector<int32_t>& values)
    {
        std::lock_guard lock(link_->mutex);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i].size() == 2 && names[i][0] == 'P' && names[i][1] >= '0' && names[i][1] <= '3')
                link_->latest[static_cast<size_t>(names[i][1] - '0')] = values[i];
        if (link_->updateQueued)
            return; // the window takes the latest values when it gets to them
        link_->updateQueued = true;
        onUiThread([link = link_] {
            std::array<int32_t, LedWindow::kPorts> latest;
            {
                std::lock_guard lock(link->mutex);
                latest = link->latest;
                link->updateQueued = false;
            }
            if (link->window)
                link->window->ShowPorts(latest);
        });
    }

    void End()
    {
        if (!started_)
            return;
        started_ = false;
        onUiThread([link = link_] { // the window lets the session's dispatch object go
            if (link->window)
                link->window->SetDetached();
        });
    }

    bool started_ = false;
    std::shared_ptr<Link> link_ = std::make_shared<Link>();
};

} // namespace

} // namespace ledplugin

extern "C" {

__attribute__((visibility("default"))) const AutomationTypeLibrary* GetAutomationTypeLibrary()
{
    return &ledplugin::kLibrary;
}

__attribute__((visibility("default"))) HResult CreateAutomationObject(const Guid* clsid, IDispatch** object)
{
    Guid guid;
    *object = nullptr;
    if (!clsid || !ParseClsidString(ledplugin::kClsid, guid) || !(guid == *clsid))
        return CLASS_E_CLASSNOTAVAILABLE;
    *object = new ledplugin::PortLeds;
    return S_OK;
}
}
