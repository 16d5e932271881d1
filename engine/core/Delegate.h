#pragma once
// A callable whose identity is (receiving object, method), so that a handler built
// twice for the same object and method compares equal and can be removed or looked up.
// Closures carry an explicit identity token; a closure without one equals only its copies.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

template <typename Sig>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // Delegate<void()>::Bind<&Foo::OnTick>(this)
    template <auto Method, typename T>
    static Delegate Bind(T* receiver) {
        Delegate d;
        d.m_Receiver = static_cast<const void*>(receiver);
        d.m_Key = &s_MethodTag<Method>;
        d.m_Thunk = &MemberThunk<Method, T>;
        return d;
    }

    // Free function: the function itself is the identity.
    static Delegate FromFunction(R (*fn)(Args...)) {
        Delegate d;
        if (!fn) return d;
        d.m_Receiver = nullptr;
        d.m_Key = reinterpret_cast<const void*>(fn);
        d.m_Free = fn;
        d.m_Thunk = &FreeThunk;
        return d;
    }

    // Closure with an explicit identity: equal to any closure built with the same pair.
    template <typename F>
    static Delegate FromClosure(const void* receiver, const void* token, F&& fn) {
        Delegate d;
        d.m_Receiver = receiver;
        d.m_Key = token;
        d.m_Fn = std::make_shared<std::function<R(Args...)>>(std::forward<F>(fn));
        d.m_Thunk = &ClosureThunk;
        return d;
    }

    // Closure without identity: only copies of this value compare equal to it.
    template <typename F>
    static Delegate FromLambda(F&& fn) {
        Delegate d;
        d.m_Fn = std::make_shared<std::function<R(Args...)>>(std::forward<F>(fn));
        d.m_Receiver = d.m_Fn.get();
        d.m_Key = d.m_Fn.get();
        d.m_Thunk = &ClosureThunk;
        return d;
    }

    explicit operator bool() const { return m_Thunk != nullptr; }

    R operator()(Args... args) const { return m_Thunk(*this, std::forward<Args>(args)...); }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_Thunk == nullptr ? b.m_Thunk == nullptr
                                    : (a.m_Receiver == b.m_Receiver && a.m_Key == b.m_Key && b.m_Thunk != nullptr);
    }
    friend bool operator!=(const Delegate& a, const Delegate& b) { return !(a == b); }
    friend bool operator==(const Delegate& a, std::nullptr_t) { return !a; }

    const void* Receiver() const { return m_Receiver; }

private:
    using Thunk = R (*)(const Delegate&, Args...);

    // One tag object per method: its address is the method's identity.
    template <auto Method>
    static inline const char s_MethodTag = 0;

    template <auto Method, typename T>
    static R MemberThunk(const Delegate& self, Args... args) {
        T* obj = static_cast<T*>(const_cast<void*>(self.m_Receiver));
        return (obj->*Method)(std::forward<Args>(args)...);
    }
    static R FreeThunk(const Delegate& self, Args... args) { return self.m_Free(std::forward<Args>(args)...); }
    static R ClosureThunk(const Delegate& self, Args... args) { return (*self.m_Fn)(std::forward<Args>(args)...); }

    const void* m_Receiver = nullptr;
    const void* m_Key = nullptr;
    Thunk m_Thunk = nullptr;
    R (*m_Free)(Args...) = nullptr;
    std::shared_ptr<std::function<R(Args...)>> m_Fn;
};

template <typename... Args>
using Action = Delegate<void(Args...)>;

namespace detail {
template <auto Method, typename T, typename C, typename R, typename... A>
Delegate<R(A...)> MakeDelegate(T* receiver, R (C::*)(A...)) {
    return Delegate<R(A...)>::template Bind<Method, T>(receiver);
}
}  // namespace detail

// Shorthand: MakeAction<&Foo::Bar>(this) gives the Delegate of Bar's signature.
template <auto Method, typename T>
auto MakeAction(T* receiver) {
    return detail::MakeDelegate<Method>(receiver, Method);
}

}  // namespace engine
