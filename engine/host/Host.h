#pragma once
// The bridge to the host application: a registry of named host classes with static methods,
// whose calls may hand back host objects with instance methods. Arguments and results are
// text, numbers, booleans, objects or nothing. Answers that come later reach the game as
// messages to named scene objects (World::SendMessage).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class HostObject;

// The engine's own host class; its static field "currentActivity" is the host activity.
constexpr const char* kPlayerClassName = "dravo.engine.Player";

// Nothing (a Java null), text, a 32-bit or 64-bit integer, a float, a boolean or an object.
using HostValue = std::variant<std::monostate, std::string, int32_t, int64_t, double, bool, std::shared_ptr<HostObject>>;
using HostArgs = std::vector<HostValue>;

class HostObject {
public:
    virtual ~HostObject() = default;
    // Calls an instance method by name. Unknown methods log a warning and give nothing.
    virtual HostValue Call(const std::string& method, const HostArgs& args) = 0;
    // Reads a field by name (static fields of the player class, for example).
    virtual HostValue Get(const std::string& /*field*/) { return {}; }
};

// A host class: its static methods and fields. Same calling convention as an object.
using HostClass = HostObject;

class Host {
public:
    static void RegisterClass(const std::string& name, std::shared_ptr<HostClass> cls);
    static void UnregisterClass(const std::string& name);
    static void Clear();
    // Nothing when the host has no such class (no host, or another platform).
    static std::shared_ptr<HostClass> FindClass(const std::string& name);

    // Calls a static method of a class; nothing when the class is missing.
    static HostValue CallStatic(const std::string& className, const std::string& method, const HostArgs& args = {});
    // Calls a method of an object; nothing when the object is missing.
    static HostValue Call(const std::shared_ptr<HostObject>& obj, const std::string& method, const HostArgs& args = {});

    // Answers from the host side to a named scene object, delivered on the main loop.
    static void SendMessage(const std::string& objectName, const std::string& method, const std::string& text);
};

// Readers for results.
std::shared_ptr<HostObject> AsObject(const HostValue& v);
std::string AsString(const HostValue& v, const std::string& fallback = {});
bool AsBool(const HostValue& v, bool fallback = false);
double AsNumber(const HostValue& v, double fallback = 0.0);
bool IsNull(const HostValue& v);

}  // namespace engine
