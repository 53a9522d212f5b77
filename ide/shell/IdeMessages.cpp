/*
 * Carries output text across the message queue as heap objects whose address travels in lParam.
 * The New functions allocate them, the Take functions hand ownership to a unique_ptr, and
 * FreeOutputPayload frees a payload no handler took, choosing its type by the operation in wParam.
 */
#include "ide/shell/IdeMessages.h"

#include "platform/Messages.h"

namespace ide {

intptr_t NewOutputText(std::string text)
{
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

void DeliverQueuedOutput()
{
    platform::Message message;
    // Only the WM_IDE_OUTPUT messages already queued are dispatched, and every other message stays
    // in the queue.
    while (platform::MessageQueue::current().peek(message, WM_IDE_OUTPUT, WM_IDE_OUTPUT))
        platform::dispatchMessage(message);
}

bool MayAskTheUser(const platform::Message& message)
{
    // For messages with no target, only document changes and a finished debug command count. For
    // targeted messages, only going to the first error counts.
    if (message.target.isNull())
        return message.id == WM_IDE_DOCS_CHANGED || message.id == WM_IDE_DEBUG_DONE;
    return message.id == WM_IDE_GOTO_FIRST_ERROR;
}

} // namespace ide
