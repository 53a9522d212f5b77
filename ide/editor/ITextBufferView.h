// What a text buffer asks of a view attached to it: to follow each change of the text, and
// (for an editing view) to react to the last action of a closed undo group.
#pragma once

#include <cstdint>
#include <string>

namespace ide {

class CUpdateContext;

// Update flags passed with each notification.
constexpr uint32_t UPD_WIDTH = 0x1;       // line widths may have changed
constexpr uint32_t UPD_LINES = 0x2;       // lines were inserted or removed
constexpr uint32_t UPD_ONE_LINE = 0x100;  // only the given line changed
constexpr uint32_t UPD_FLAGS_ONLY = 0x200; // only the flags of the given line changed (sent with UPD_ONE_LINE)
constexpr uint32_t UPD_RESET = 0x1000;    // the whole text was replaced

class ITextBufferView {
public:
    virtual ~ITextBufferView() = default;
    // source: the view that made the change, or none; context: how points move, or none;
    // line: the first line concerned, or -1.
    virtual void OnBufferUpdate(ITextBufferView* source, const CUpdateContext* context, uint32_t flags, int line) = 0;
    // The action code and text (CR LF between lines) of the last edit of a closed group.
    virtual void OnEditAction(int action, const std::string& text)
    {
        (void)action;
        (void)text;
    }
};

} // namespace ide
