// The message ids of `ide` and the payloads of WM_IDE_OUTPUT, the message through which
// every producer of output text reaches the output window: wParam = operation << 8 | pane,
// lParam a heap payload (a text for operation 3, an OutputLocatedText for operation 4) that
// the receiver frees. The helpers below are the one place where payloads are made and
// freed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace platform {
struct Message;
}

namespace ide {

// Thread messages of the user-interface thread (the application's message map) and the
// window messages of the same numbers.
inline constexpr unsigned WM_IDE_OUTPUT = 0x8001;           // output text (main frame: the output pump)
inline constexpr unsigned WM_IDE_DEBUG_DONE = 0x8002;       // the debugger's worker woke up
inline constexpr unsigned WM_IDE_DOCS_CHANGED = 0x40B;      // documents changed on disk
inline constexpr unsigned WM_IDE_GOTO_FIRST_ERROR = 0x40B;  // at the Build pane
inline constexpr unsigned WM_COMMS_NOTIFY = 0x407;          // received bytes wait (wParam: count), at the terminal

// Operations of WM_IDE_OUTPUT (high byte of wParam).
enum IdeOutputOperation : int {
    IDE_OUTPUT_CLEAR = 1,
    IDE_OUTPUT_SHOW = 2,
    IDE_OUTPUT_TEXT = 3,    // lParam: heap std::string
    IDE_OUTPUT_LOCATED = 4, // lParam: heap OutputLocatedText
};

// Panes of the output window (low byte of wParam), in tab order.
enum IdeOutputPane : int {
    IDE_PANE_BUILD = 0,
    IDE_PANE_DEBUG = 1,
    IDE_PANE_FIND1 = 2,
    IDE_PANE_FIND2 = 3,
    IDE_PANE_LOADER = 4,
};

// A line of output that names a place in a file; it becomes the line's location record.
struct OutputLocatedText {
    std::string file;
    std::string text;
    int line = 0;
};

inline intptr_t MakeOutputWParam(int operation, int pane)
{
    return static_cast<intptr_t>((operation & 0xFF) << 8 | (pane & 0xFF));
}
inline int OutputOperation(intptr_t wParam)
{
    return static_cast<int>((wParam >> 8) & 0xFF);
}
inline int OutputPane(intptr_t wParam)
{
    return static_cast<int>(wParam & 0xFF);
}

// Payloads: made by the producer, taken (and so freed) by the receiver.
intptr_t NewOutputText(std::string text);
intptr_t NewOutputLocatedText(OutputLocatedText record);
std::unique_ptr<std::string> TakeOutputText(intptr_t lParam);
std::unique_ptr<OutputLocatedText> TakeOutputLocatedText(intptr_t lParam);
// Frees the payload of a WM_IDE_OUTPUT that nobody will handle; operations without a
// payload leave lParam alone.
void FreeOutputPayload(intptr_t wParam, intptr_t lParam);

// One WM_IDE_OUTPUT message as a writer hands it on: the operation and pane, and the payload
// it owns until it is delivered, posted or freed.
struct OutputMessage {
    intptr_t wParam = 0;
    intptr_t lParam = 0;
};
OutputMessage OutputClear(int pane);
OutputMessage OutputShow(int pane);
OutputMessage OutputText(int pane, std::string text);
OutputMessage OutputLocated(int pane, OutputLocatedText record);
inline void FreeOutput(const OutputMessage& message)
{
    FreeOutputPayload(message.wParam, message.lParam);
}
// Posts the message to the thread's queue; false when the queue takes no more, the payload
// then still the caller's (to post again or free).
bool TryPostOutput(std::thread::id thread, const OutputMessage& message);
// Posts the message, its payload freed when the queue does not take it.
void PostOutput(std::thread::id thread, const OutputMessage& message);
// Handles, in their order, the WM_IDE_OUTPUT messages queued on the calling thread: what
// follows then comes after them in the output window.
void DeliverQueuedOutput();

// The messages whose handling may ask the user something or open a document (the reload
// question of changed files, going to the first error, showing where the debugger stopped):
// they wait while a tool runs, so that no question comes up inside the run and none holds
// it up; output text and received bytes go through.
bool MayAskTheUser(const platform::Message& message);

} // namespace ide
