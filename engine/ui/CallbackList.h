#pragma once
// A list of callbacks run in the order added. Adding while it runs takes effect on the next run.
#include <algorithm>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

template <typename... Args>
class CallbackList {
public:
    void AddListener(Action<Args...> a) {
        if (a) m_Actions.push_back(std::move(a));
    }
    // Removes the first listener equal to a.
    void RemoveListener(const Action<Args...>& a) {
        auto it = std::find(m_Actions.begin(), m_Actions.end(), a);
        if (it != m_Actions.end()) m_Actions.erase(it);
    }
    void RemoveAllListeners() { m_Actions.clear(); }
    size_t Count() const { return m_Actions.size(); }
    void Invoke(Args... args) const {
        auto copy = m_Actions;
        for (auto& a : copy) a(args...);
    }

private:
    std::vector<Action<Args...>> m_Actions;
};

}  // namespace engine
