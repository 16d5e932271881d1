#pragma once
// An ordered list of Actions called as one: += appends, -= removes the last equal occurrence,
// Invoke calls every subscriber in order. Invoking walks a copy, so a subscriber that adds or
// removes others changes the next call, not the one in progress.
#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

template <typename... Args>
class MulticastAction {
public:
    using Subscriber = Action<Args...>;

    MulticastAction() = default;
    MulticastAction(std::nullptr_t) {}
    MulticastAction(Subscriber single) { *this += std::move(single); }

    MulticastAction& operator+=(Subscriber s) {
        if (s) m_List.push_back(std::move(s));  // adding an empty action changes nothing
        return *this;
    }
    MulticastAction& operator+=(const MulticastAction& other) {
        m_List.insert(m_List.end(), other.m_List.begin(), other.m_List.end());
        return *this;
    }
    // Removing an action that is not subscribed is harmless.
    MulticastAction& operator-=(const Subscriber& s) {
        auto it = std::find(m_List.rbegin(), m_List.rend(), s);
        if (it != m_List.rend()) m_List.erase(std::next(it).base());
        return *this;
    }

    explicit operator bool() const { return !m_List.empty(); }
    size_t Count() const { return m_List.size(); }
    bool Contains(const Subscriber& s) const { return std::find(m_List.begin(), m_List.end(), s) != m_List.end(); }
    void Clear() { m_List.clear(); }

    // The subscribers as they stand now, in call order.
    std::vector<Subscriber> GetInvocationList() const { return m_List; }

    void Invoke(Args... args) const {
        std::vector<Subscriber> snapshot = m_List;
        for (const Subscriber& s : snapshot) s(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<Subscriber> m_List;
};

}  // namespace engine
