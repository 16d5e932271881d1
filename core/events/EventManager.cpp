/*
 * Folds over All() to clear its events or add up their handler counts, so both cover one list.
 */
#include "core/events/EventManager.h"

#include <tuple>

namespace dravo {

void EventManager::ResetAll() {
    std::apply([](auto&... event) { (event.Clear(), ...); }, All());
}

size_t EventManager::TotalHandlerCount() {
    return std::apply([](auto&... event) { return (size_t{0} + ... + event.HandlerCount()); }, All());
}

}  // namespace dravo
