/*
 * Turns each simulator message into one line for the session's output; a null text gives an empty
 * line.
 */
#include "ide/debugger/IdeSimDebugMessageCallback.h"

#include <utility>

namespace ide {

IdeSimDebugMessageCallback::IdeSimDebugMessageCallback(Output output) : output(std::move(output)) {}

void IdeSimDebugMessageCallback::Message(int, const char* text)
{
    if (output)
        output(text ? std::string(text) : std::string());
}

void IdeSimDebugMessageCallback::Release()
{
    delete this;
}

} // namespace ide
