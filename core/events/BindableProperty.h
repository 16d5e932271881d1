#pragma once
// A value that tells its one listener when it changes.
#include <utility>

#include "engine/core/Delegate.h"

namespace dravo {

template <typename T>
class BindableProperty {
public:
    BindableProperty() = default;
    explicit BindableProperty(T initial) : m_Value(std::move(initial)) {}

    const T& Value() const { return m_Value; }
    // Writing the current value again is not a change and calls nobody.
    void Value(T value) {
        if (m_Value == value) return;
        m_Value = std::move(value);
        if (OnValueChanged) OnValueChanged(m_Value);
    }

    engine::Action<T> OnValueChanged;

private:
    T m_Value{};
};

}  // namespace dravo
