/*
 * Keeps each map's handlers and update handlers in lists in the order they were added, by
 * inclusive id range. Lookups take the first entry whose range holds the id, so an earlier entry
 * beats a later one that overlaps it. The two route functions ask each map of a chain in turn and
 * stop at the first that answers.
 */
#include "platform/ui/CommandMap.h"

namespace platform {

void CommandMap::on(unsigned id, std::function<void()> handler)
{
    // Wraps the handler so single ids and ranges share one list, stored as the range id..id.
    handlers_.push_back({id, id, [h = std::move(handler)](unsigned) { h(); }});
}

void CommandMap::onRange(unsigned first, unsigned last, Handler handler)
{
    handlers_.push_back({first, last, std::move(handler)});
}

void CommandMap::onUpdate(unsigned id, UpdateHandler handler)
{
    updates_.push_back({id, id, std::move(handler)});
}

void CommandMap::onUpdateRange(unsigned first, unsigned last, UpdateHandler handler)
{
    updates_.push_back({first, last, std::move(handler)});
}

bool CommandMap::hasHandler(unsigned id) const
{
    for (const auto& e : handlers_)
        if (id >= e.first && id <= e.last)
            return true;
    return false;
}

bool CommandMap::execute(unsigned id) const
{
    for (const auto& e : handlers_) {
        if (id >= e.first && id <= e.last) {
            e.handler(id);
            return true;
        }
    }
    return false;
}

bool CommandMap::update(CommandUpdate& update) const
{
    for (const auto& e : updates_) {
        if (update.id() >= e.first && update.id() <= e.last) {
            e.handler(update);
            return true;
        }
    }
    return false;
}

bool routeCommand(const CommandChain& chain, unsigned id)
{
    for (const CommandMap* map : chain)
        if (map && map->execute(id))
            return true;
    return false;
}

CommandUpdate routeUpdate(const CommandChain& chain, unsigned id)
{
    CommandUpdate update(id);
    for (const CommandMap* map : chain)
        if (map && map->update(update)) {
            // Tests whether enabled was set, not its value: a handler that disabled the command
            // keeps it disabled.
            if (!update.enabled)
                update.enable(true); // a handler that says nothing leaves it usable
            return update;
        }
    // With no update handler in the chain, the state comes from the command handlers; an empty
    // chain, or one of only nulls, leaves the command disabled.
    bool handled = false;
    for (const CommandMap* map : chain)
        handled = handled || (map && map->hasHandler(id));
    update.enable(handled);
    return update;
}

} // namespace platform
