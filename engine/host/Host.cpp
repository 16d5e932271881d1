/*
 * Keeps a mutex-guarded table of named host classes and forwards calls to them, so that a missing
 * class or object yields an empty value instead of a crash. CallStatic finds the class and calls
 * it, and the As readers then unpack the variant that comes back, using a fallback when it holds
 * another type. SendMessage goes the other way and hands text straight to the World.
 */
#include "engine/host/Host.h"

#include <mutex>

#include "engine/scene/World.h"

namespace engine {
namespace {
std::mutex g_HostMutex;
// Built on first use, so registration during static initialisation finds it ready. It takes no
// lock itself: callers hold g_HostMutex while they use the reference.
std::map<std::string, std::shared_ptr<HostClass>>& Classes() {
    static std::map<std::string, std::shared_ptr<HostClass>> classes;
    return classes;
}
}  // namespace

void Host::RegisterClass(const std::string& name, std::shared_ptr<HostClass> cls) {
    std::lock_guard<std::mutex> lock(g_HostMutex);
    Classes()[name] = std::move(cls);
}

void Host::UnregisterClass(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_HostMutex);
    Classes().erase(name);
}

void Host::Clear() {
    std::lock_guard<std::mutex> lock(g_HostMutex);
    Classes().clear();
}

std::shared_ptr<HostClass> Host::FindClass(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_HostMutex);
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

HostValue Host::CallStatic(const std::string& className, const std::string& method, const HostArgs& args) {
    // FindClass has released the lock by the time the method runs, so the method may use the
    // registry itself; the mutex is not recursive. The shared pointer keeps the class alive if it
    // is unregistered meanwhile.
    auto cls = FindClass(className);
    return cls ? cls->Call(method, args) : HostValue{};
}

HostValue Host::Call(const std::shared_ptr<HostObject>& obj, const std::string& method, const HostArgs& args) {
    return obj ? obj->Call(method, args) : HostValue{};
}

void Host::SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    World::Instance().SendMessage(objectName, method, text);
}

std::shared_ptr<HostObject> AsObject(const HostValue& v) {
    if (auto* o = std::get_if<std::shared_ptr<HostObject>>(&v)) return *o;
    return nullptr;
}

std::string AsString(const HostValue& v, const std::string& fallback) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return fallback;
}

bool AsBool(const HostValue& v, bool fallback) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return fallback;
}

// A boolean is not a number here and gives the fallback. 64-bit integers beyond 2^53 may be
// rounded.
double AsNumber(const HostValue& v, double fallback) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* l = std::get_if<int64_t>(&v)) return static_cast<double>(*l);
    return fallback;
}

bool IsNull(const HostValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (auto* o = std::get_if<std::shared_ptr<HostObject>>(&v)) return !*o;
    return false;
}

}  // namespace engine
