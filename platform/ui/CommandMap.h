// Command routing by command id: a CommandMap is one command target's table of handlers
// (what a command does) and update handlers (its text, enabled and checked state), by id
// or by a range of ids. A CommandRouter asks a chain of maps in order (active view,
// document, frame, application); the first that has a handler takes the command.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What the update handlers of one command decided; unset fields stay as they are.
class CommandUpdate {
public:
    explicit CommandUpdate(unsigned id) : id_(id) {}
    unsigned id() const { return id_; }
    void enable(bool on = true) { enabled = on; }
    void setCheck(bool on = true) { checked = on; }
    void setText(std::string t) { text = std::move(t); }

    std::optional<bool> enabled;
    std::optional<bool> checked;
    std::optional<std::string> text;

private:
    unsigned id_;
};

class CommandMap {
public:
    using Handler = std::function<void(unsigned id)>;
    using UpdateHandler = std::function<void(CommandUpdate&)>;

    void on(unsigned id, std::function<void()> handler);
    void onRange(unsigned first, unsigned last, Handler handler);
    void onUpdate(unsigned id, UpdateHandler handler);
    void onUpdateRange(unsigned first, unsigned last, UpdateHandler handler);

    bool hasHandler(unsigned id) const;
    // Runs the command's handler; false when this map has none.
    bool execute(unsigned id) const;
    // Runs the command's update handler; false when this map has none.
    bool update(CommandUpdate& update) const;

private:
    template <typename F>
    struct Entry {
        unsigned first, last;
        F handler;
    };
    std::vector<Entry<Handler>> handlers_;
    std::vector<Entry<UpdateHandler>> updates_;
};

// The maps a command is offered to, first first. Null entries are skipped.
using CommandChain = std::vector<const CommandMap*>;

// Routes a command along a chain; false when no map took it.
bool routeCommand(const CommandChain& chain, unsigned id);
// The state of a command along a chain: the first update handler decides; without one, a
// command that has a handler somewhere is enabled and any other is disabled.
CommandUpdate routeUpdate(const CommandChain& chain, unsigned id);

} // namespace platform
