// A widget that takes commands itself (a view, a document's window) offers its command map
// through this interface; the frame puts the active one first in the routing chain.
#pragma once

namespace platform {

class CommandMap;

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual const CommandMap* commandMap() const = 0;
};

} // namespace platform
