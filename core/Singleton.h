#pragma once
// The two singleton kinds: Singleton<T> is a component on a scene object of its own,
// SingletonData<T> a plain object. Both are reached through Instance().
// Once a Singleton<T> is destroyed, Instance() yields nothing for T for good (until a test resets it).
#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace dravo {

// Every singleton type registers how to forget its instance, so tests start from nothing.
class SingletonRegistry {
public:
    using ResetFn = void (*)();
    static void Register(ResetFn fn);
    static void ResetAll();
};

// The plain class name of T ("TimeMgr"), the name a singleton's scene object gets.
template <typename T>
std::string PlainTypeName() {
    int status = 0;
    char* raw = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : typeid(T).name();
    std::free(raw);
    size_t cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

template <typename T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (Destory) return nullptr;
        if (!instance) {
            EnsureRegistered();
            instance = engine::World::Instance().FindObjectOfType<T>();
            if (!instance) {
                engine::GameObject* go = engine::GameObject::Create(PlainTypeName<T>());
                instance = go->AddComponent<T>();
            }
        }
        return instance;
    }
    static bool IsDestroyed() { return Destory; }

protected:
    Singleton() { EnsureRegistered(); }
    // Subclasses with their own destruction step call this first.
    void OnDestroy() override {
        Destory = true;
        if (instance == this) instance = nullptr;
    }

private:
    static void EnsureRegistered() {
        static std::once_flag once;
        std::call_once(once, [] { SingletonRegistry::Register(&ResetStatics); });
    }
    static void ResetStatics() {
        instance = nullptr;
        Destory = false;
    }
    static inline bool Destory = false;
    // Recursive: a manager's Awake may ask for its own Instance.
    static inline std::recursive_mutex _lock;
    static inline T* instance = nullptr;
};

template <typename T>
class SingletonData {
public:
    static T* Instance() {
        T* p = _published.load(std::memory_order_acquire);
        if (p) return p;
        std::lock_guard<std::mutex> guard(_synclock);
        if (!_instance) {
            static std::once_flag once;
            std::call_once(once, [] { SingletonRegistry::Register(&ResetStatics); });
            _instance = std::make_unique<T>();
            _published.store(_instance.get(), std::memory_order_release);
        }
        return _instance.get();
    }

protected:
    SingletonData() = default;

private:
    static void ResetStatics() {
        _published.store(nullptr, std::memory_order_release);
        _instance.reset();
    }
    static inline std::mutex _synclock;
    static inline std::atomic<T*> _published{nullptr};
    static inline std::unique_ptr<T> _instance;
};

}  // namespace dravo
