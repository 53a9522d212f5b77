/*
 * Builds the QApplication while a temporary Qt message handler is installed. A fatal message
 * during construction ends the process with the one-line no-display text and status 1. Every other
 * message is copied into a list and passed to the previous handler once construction returns.
 * g_start points at that state, which lives on the stack, only for this span; it is how the free
 * handler function reaches it.
 */
#include "platform/ui/ApplicationStart.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// A message of Qt's, kept whole (the texts it points to may go with a plug-in Qt unloads).
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

struct Start {
    std::string program;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> held;
};

// Set only while startApplication builds the QApplication; startMessage dereferences it without a
// check.
Start* g_start = nullptr;

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void startMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Qt's only fatal message while it starts is the window system that could not be opened.
    if (type == QtFatalMsg) {
        const std::string line =
            noDisplayText(g_start->program, environmentValue("DISPLAY"), environmentValue("WAYLAND_DISPLAY")) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // _Exit ends the process at once, without atexit handlers, static destructors or stream
        // flushing, which is why stderr was flushed by hand just before.
        std::_Exit(1);
    }
    auto text8 = [](const char* s) { return std::string(s ? s : ""); };
    // Null context strings become empty strings here and turn back into nulls at replay.
    g_start->held.push_back({type, text8(context.file), text8(context.function), text8(context.category), context.line, text});
}

} // namespace

std::string noDisplayText(const std::string& program, const std::string& display, const std::string& waylandDisplay)
{
    // For example, with neither variable set this gives "prog: there is no display to open:
    // neither DISPLAY nor WAYLAND_DISPLAY is set".
    if (display.empty() && waylandDisplay.empty())
        return program + ": there is no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set";
    std::string named;
    if (!display.empty())
        named = "\"" + display + "\" (DISPLAY)";
    // With ":0" and "wayland-0" the text ends in "\":0\" (DISPLAY) nor \"wayland-0\"
    // (WAYLAND_DISPLAY)"; with only Wayland set, the quote opens the list.
    if (!waylandDisplay.empty())
        named += (named.empty() ? "\"" : " nor \"") + waylandDisplay + "\" (WAYLAND_DISPLAY)";
    return program + ": cannot open the display " + named;
}

std::unique_ptr<QApplication> startApplication(int& argc, char** argv, const std::string& program)
{
    Start start{program, nullptr, {}};
    g_start = &start;
    start.previous = qInstallMessageHandler(startMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    // The earlier handler is put back before the replay, so both the replayed messages and any new
    // ones go to it.
    qInstallMessageHandler(start.previous);
    g_start = nullptr;
    for (const HeldMessage& m : start.held) {
        // Empty strings turn back into null pointers, so the rebuilt context matches the one Qt
        // passed.
        auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
        const QMessageLogContext context(text(m.file), m.line, text(m.function), text(m.category));
        start.previous(m.type, context, m.text);
    }
    return application;
}

} // namespace platform
