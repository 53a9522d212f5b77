/*
 * Makes, posts, delivers and frees the WM_IDE_OUTPUT messages that carry text to the output
 * window. The Output* builders put a text or located-text payload on the heap, and it travels as
 * lParam. Whoever ends its life, the receiver through Take* or a failed post through
 * FreeOutputPayload, wraps it in a unique_ptr that deletes it.
 */
#include "ide/shell/core/IdeMessages.h"

#include "platform/Messages.h"

namespace ide {

intptr_t NewOutputText(std::string text)
{
    // The pointer travels as an integer in lParam until a Take call turns it back into an owner.
    return reinterpret_cast<intptr_t>(new std::string(std::move(text)));
}

intptr_t NewOutputLocatedText(OutputLocatedText record)
{
    return reinterpret_cast<intptr_t>(new OutputLocatedText(std::move(record)));
}

std::unique_ptr<std::string> TakeOutputText(intptr_t lParam)
{
    return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(lParam));
}

std::unique_ptr<OutputLocatedText> TakeOutputLocatedText(intptr_t lParam)
{
    return std::unique_ptr<OutputLocatedText>(reinterpret_cast<OutputLocatedText*>(lParam));
}

void FreeOutputPayload(intptr_t wParam, intptr_t lParam)
{
    // The operation in wParam's high byte says what lParam holds. The unique_ptr returned by Take
    // is discarded at once, which deletes the payload; Clear and Show carry 0 and are skipped.
    switch (OutputOperation(wParam)) {
    case IDE_OUTPUT_TEXT:
        TakeOutputText(lParam);
        break;
    case IDE_OUTPUT_LOCATED:
        TakeOutputLocatedText(lParam);
        break;
    default:
        break;
    }
}

OutputMessage OutputClear(int pane)
{
    // wParam packs operation and pane: clearing pane IDE_PANE_DEBUG gives 1 << 8 | 1 = 0x101.
    return {MakeOutputWParam(IDE_OUTPUT_CLEAR, pane), 0};
}

OutputMessage OutputShow(int pane)
{
    return {MakeOutputWParam(IDE_OUTPUT_SHOW, pane), 0};
}

OutputMessage OutputText(int pane, std::string text)
{
    return {MakeOutputWParam(IDE_OUTPUT_TEXT, pane), NewOutputText(std::move(text))};
}

OutputMessage OutputLocated(int pane, OutputLocatedText record)
{
    return {MakeOutputWParam(IDE_OUTPUT_LOCATED, pane), NewOutputLocatedText(std::move(record))};
}

bool TryPostOutput(std::thread::id thread, const OutputMessage& message)
{
    return platform::postThreadMessage(thread, WM_IDE_OUTPUT, message.wParam, message.lParam);
}

void PostOutput(std::thread::id thread, const OutputMessage& message)
{
    // Without this, a post the queue refuses would lose the only pointer to the payload.
    if (!TryPostOutput(thread, message))
        FreeOutput(message);
}

void DeliverQueuedOutput()
{
    platform::Message message;
    // Only WM_IDE_OUTPUT is picked from the queue, in queue order; every other message stays for
    // the normal loop.
    while (platform::MessageQueue::current().peek(message, WM_IDE_OUTPUT, WM_IDE_OUTPUT))
        platform::dispatchMessage(message);
}

bool MayAskTheUser(const platform::Message& message)
{
    // A message without a target is a thread message, where docs-changed and debug-done may ask
    // the user; with a target, only going to the first error does. WM_IDE_DOCS_CHANGED and
    // WM_IDE_GOTO_FIRST_ERROR share one number, so the target decides which one is meant.
    if (message.target.isNull())
        return message.id == WM_IDE_DOCS_CHANGED || message.id == WM_IDE_DEBUG_DONE;
    return message.id == WM_IDE_GOTO_FIRST_ERROR;
}

} // namespace ide
