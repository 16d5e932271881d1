// The analytics and tools host objects: looked up once, on first use, for the process.
#include "bridge/BrovikFirebaseRepoter.h"
#include "bridge/BrovikToolsManager.h"
#include "core/Singleton.h"

namespace dravo {
namespace {

// The done flags are kept apart from the pointers so that a lookup that found nothing is also
// remembered and not repeated on every call.
struct Lookups {
    bool analyticsDone = false;
    std::shared_ptr<engine::HostObject> analytics;
    bool toolsDone = false;
    std::shared_ptr<engine::HostObject> tools;
    std::shared_ptr<engine::HostObject> activity;
};
Lookups g_Lookups;

// Assigning a fresh value drops the held references and clears both flags, so the next use asks
// the host again.
void ResetLookups() { g_Lookups = Lookups{}; }

void EnsureResettable() {
    // Kept outside Lookups, so a reset does not clear it and ResetLookups is registered only once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        SingletonRegistry::Register(&ResetLookups);
    }
}

void LookUpTools() {
    EnsureResettable();
    if (g_Lookups.toolsDone) return;
    g_Lookups.toolsDone = true;
    g_Lookups.tools = engine::AsObject(engine::Host::CallStatic(BrovikToolsManager::HostClassName, "instance"));
    // The activity is fetched under the same flag but does not depend on the tools object: either
    // may be empty while the other is set.
    if (auto player = engine::Host::FindClass(engine::kPlayerClassName))
        g_Lookups.activity = engine::AsObject(player->Get("currentActivity"));
}

// Does no lookup itself, so it gives an empty object until LookUpTools has run; the methods below
// call ToolsInstance first for that reason.
engine::HostValue Activity() { return g_Lookups.activity; }

}  // namespace

std::shared_ptr<engine::HostObject> BrovikFirebaseRepoter::AnalyitcsInstance() {
    EnsureResettable();
    if (!g_Lookups.analyticsDone) {
        g_Lookups.analyticsDone = true;
        g_Lookups.analytics = engine::AsObject(engine::Host::CallStatic(HostClassName, "instance"));
    }
    return g_Lookups.analytics;
}

void BrovikFirebaseRepoter::LogFirebaseEvent(const std::string& eventName, const std::optional<std::string>& parameters) {
    auto a = AnalyitcsInstance();
    if (!a) return;
    // The host method gets two arguments either way; without parameters the second is a default
    // HostValue, not an empty string.
    engine::HostValue params = parameters ? engine::HostValue(*parameters) : engine::HostValue{};
    a->Call("BrovikLogFirebaseEvent", {eventName, params});
}

void BrovikFirebaseRepoter::LogUserProperty(const std::string& key, const std::string& value) {
    if (auto a = AnalyitcsInstance()) a->Call("BrovikLogFirebaseUserProperty", {key, value});
}

std::shared_ptr<engine::HostObject> BrovikToolsManager::ToolsInstance() {
    LookUpTools();
    return g_Lookups.tools;
}

std::shared_ptr<engine::HostObject> BrovikToolsManager::currentActivity() {
    LookUpTools();
    return g_Lookups.activity;
}

void BrovikToolsManager::Vibrator(int64_t milliseconds) {
    if (auto t = ToolsInstance()) t->Call("BrovikVibrator", {Activity(), milliseconds});
}

std::string BrovikToolsManager::GetAppVersion() {
    auto t = ToolsInstance();
    if (!t) return "1.0.0";
    return engine::AsString(t->Call("BrovikGetVersionName", {Activity()}), "1.0.0");
}

void BrovikToolsManager::TurnToStoreDetail(const std::string& /*appid*/) {
    if (auto t = ToolsInstance()) t->Call("BrovikTurnToStoreDetail", {Activity()});
}

float BrovikToolsManager::GetStatusBarHeight() {
    auto t = ToolsInstance();
    if (!t) return 0.0f;
    return static_cast<float>(engine::AsNumber(t->Call("BrovikGetStatusBarHeight", {Activity()})));
}

void BrovikToolsManager::ShareToOtherApp() {
    if (auto t = ToolsInstance()) t->Call("BrovikShareToOtherApp", {Activity()});
}

}  // namespace dravo
