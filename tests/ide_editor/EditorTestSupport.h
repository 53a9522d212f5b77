// Helpers of the editor tests: a view that records what the buffer tells it and keeps a
// caret moved by the update contexts, as a real view does; and the buffer's lines as strings.
#pragma once

#include "ide/editor/CTextBuffer.h"

#include "ide/editor/CUpdateContext.h"
#include "ide/editor/ITextBufferView.h"
#include "ide/editor/TextPoint.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ide {

struct Notification {
    ITextBufferView* source;
    bool hasContext;
    uint32_t flags;
    int line;
};

class FakeView : public ITextBufferView {
public:
    void OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line) override
    {
        notifications.push_back({source, context != nullptr, flags, line});
        if (context)
            context->AdjustPoint(caret);
    }
    void OnEditAction(int action, const std::string& text) override
    {
        actions.emplace_back(action, text);
        if (onEditAction)
            onEditAction(action, text);
    }

    std::vector<Notification> notifications;
    std::vector<std::pair<int, std::string>> actions;
    std::function<void(int, const std::string&)> onEditAction;
    TextPoint caret;
};

inline std::vector<std::string> Lines(const CTextBuffer& buffer)
{
    std::vector<std::string> lines;
    for (int i = 0; i < buffer.GetLineCount(); ++i)
        lines.emplace_back(buffer.GetLineText(i), static_cast<size_t>(buffer.GetLineLength(i)));
    return lines;
}

} // namespace ide
