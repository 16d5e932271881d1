#pragma once
// Typed events with zero to four payload values.
//
//   FEventRegisterBase  the handler list (_delegate) and the release handle
//   FEventRegister      adding, removing and subscribing; what a listener needs
//   FEvent              adds the public broadcast; what a raiser needs
//
// Handlers are engine::Action values, equal when receiver and method are equal, so a component
// can add a freshly built handler when enabled and remove another freshly built one when disabled.
//
// A broadcast calls the handlers subscribed when it began: changes made by a handler (add, remove,
// release) apply from the next broadcast on. The list is copied on write, and only while a
// broadcast holds it, so an undisturbed broadcast allocates nothing. A handler that throws ends
// the broadcast; the exception reaches the raiser.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/events/IRelease.h"
#include "engine/core/Delegate.h"

namespace dravo {

template <typename... Args>
class FEventRegisterBase {
    static_assert(sizeof...(Args) <= 4, "an event carries at most four payload values");

public:
    using Handler = engine::Action<Args...>;

    // Where an event can be found while it exists; the event empties it when it goes, so a handle
    // that outlives its event (one owned by an object, not the catalogue) releases nothing.
    using Anchor = std::shared_ptr<FEventRegisterBase*>;

    // Returned by Subscribe: removes every occurrence of its handler from its event, once.
    class HandlerRemover final : public IRelease {
    public:
        HandlerRemover(Anchor source, Handler value) : _soruce(std::move(source)), _value(std::move(value)) {}
        void Release() override {
            Anchor source = std::exchange(_soruce, nullptr);
            if (source && *source) (*source)->RemoveAll(_value);
        }

    private:
        Anchor _soruce;
        Handler _value;
    };

    constexpr FEventRegisterBase() = default;
    FEventRegisterBase(const FEventRegisterBase&) = delete;
    FEventRegisterBase& operator=(const FEventRegisterBase&) = delete;
    ~FEventRegisterBase() {
        if (m_Anchor) *m_Anchor = nullptr;
    }

    size_t HandlerCount() const { return _delegate ? _delegate->size() : 0; }
    // How many times a handler equal to this one is subscribed.
    size_t CountOf(const Handler& handler) const {
        return _delegate ? static_cast<size_t>(std::count(_delegate->begin(), _delegate->end(), handler)) : 0;
    }
    // Drops every handler (a fresh catalogue for each test). Release handles already given out
    // stay harmless.
    void Clear() { _delegate.reset(); }

protected:
    using List = std::vector<Handler>;

    void Append(Handler handler) {
        if (!handler) return;  // nothing to call
        Writable().push_back(std::move(handler));
    }

    void RemoveAll(const Handler& handler) {
        if (!_delegate || std::find(_delegate->begin(), _delegate->end(), handler) == _delegate->end()) return;
        List& list = Writable();
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
    }

    template <typename... Payload>
    void Call(Payload&&... payload) const {
        if (!_delegate || _delegate->empty()) return;
        // Holding the list makes any change during the broadcast copy it first.
        std::shared_ptr<const List> snapshot = _delegate;
        for (const Handler& handler : *snapshot) handler(payload...);
    }

    // Made at the first subscription and shared by every handle of this event.
    const Anchor& GetAnchor() {
        if (!m_Anchor) m_Anchor = std::make_shared<FEventRegisterBase*>(this);
        return m_Anchor;
    }

    std::shared_ptr<List> _delegate;

private:
    Anchor m_Anchor;

    List& Writable() {
        if (!_delegate)
            _delegate = std::make_shared<List>();
        else if (_delegate.use_count() > 1)  // a broadcast is walking it
            _delegate = std::make_shared<List>(*_delegate);
        return *_delegate;
    }
};

template <typename... Args>
class FEventRegister : public FEventRegisterBase<Args...> {
    using Base = FEventRegisterBase<Args...>;

public:
    using typename Base::Handler;
    using typename Base::HandlerRemover;

    constexpr FEventRegister() = default;

    // The same handler may be added more than once; it is then called once per addition.
    void AddEventHandler(Handler handler) { this->Append(std::move(handler)); }
    // Removes every occurrence of an equal handler; a handler that is not there is ignored.
    void RemoveEventHandler(const Handler& handler) { this->RemoveAll(handler); }
    // Adds the handler as AddEventHandler does; the handle removes it again.
    IReleasePtr Subscribe(Handler handler) {
        this->Append(handler);
        return std::make_shared<HandlerRemover>(this->GetAnchor(), std::move(handler));
    }

protected:
    void _BroadCastEvent(Args... args) const { this->Call(args...); }
};

template <typename... Args>
class FEvent : public FEventRegister<Args...> {
public:
    constexpr FEvent() = default;
    void BroadCastEvent(Args... args) const { this->_BroadCastEvent(std::move(args)...); }
};

}  // namespace dravo
