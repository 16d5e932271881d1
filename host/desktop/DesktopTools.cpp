// Device services on a desktop: vibration rumbles a connected game controller (nothing without
// one), the store page opens in the desktop's browser, sharing is logged, the version is the build's,
// there is no status bar.
#include <algorithm>
#include <cmath>

#include "engine/host/Host.h"
#include "engine/log/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Platform.h"
#include "host/desktop/DesktopServices.h"

namespace host {
namespace {

// Answers device calls by method name. An unknown name is logged and gets an empty value, so the
// caller carries on.
class ToolsObject : public engine::HostObject {
public:
    explicit ToolsObject(DesktopHostConfig cfg) : m_Cfg(std::move(cfg)) {}

    engine::HostValue Call(const std::string& method, const engine::HostArgs& args) override {
        if (method == "BrovikVibrator") {
            // The duration is read from the second argument; a call with fewer arguments counts as
            // 0 ms.
            double ms = args.size() > 1 ? engine::AsNumber(args[1]) : 0.0;
            // The finite check comes first because clamp lets NaN through and casting NaN to int
            // is undefined. 7200 becomes 5000, -20 becomes 0, and an infinite value becomes 0, not
            // 5000.
            const int length = std::isfinite(ms) ? static_cast<int>(std::clamp(ms, 0.0, 5000.0)) : 0;
            engine::IPlatform* platform = engine::CurrentPlatform();
            engine::Log::Info("vibrate " + std::to_string(length) + " ms");
            // The second log line appears only when there is a platform and its Vibrate reports
            // success.
            if (platform && platform->Vibrate(length)) engine::Log::Info("the game controller rumbles");
            return {};
        }
        if (method == "BrovikGetVersionName") return m_Cfg.version;
        if (method == "BrovikGetStatusBarHeight") return 0.0;
        if (method == "BrovikTurnToStoreDetail") {
            // With no store page set, the request is only logged and nothing is opened.
            if (m_Cfg.storePageUrl.empty())
                engine::Log::Info("store page requested");
            else
                engine::OpenURL(m_Cfg.storePageUrl);
            return {};
        }
        if (method == "BrovikShareToOtherApp") {
            engine::Log::Info("share requested");
            return {};
        }
        engine::Log::Warning("tools: unknown method " + method);
        return {};
    }

private:
    DesktopHostConfig m_Cfg;
};

// The class side of the tools: "instance" hands out the one ToolsObject made in the constructor,
// so state and config are the same for each caller. Other names give an empty value without a
// warning.
class ToolsClass : public engine::HostObject {
public:
    explicit ToolsClass(const DesktopHostConfig& cfg) : m_Object(std::make_shared<ToolsObject>(cfg)) {}
    engine::HostValue Call(const std::string& method, const engine::HostArgs&) override {
        // The cast gives a base-class pointer that shares ownership with m_Object.
        if (method == "instance") return std::static_pointer_cast<engine::HostObject>(m_Object);
        return {};
    }

private:
    std::shared_ptr<ToolsObject> m_Object;
};

// The engine's player class: it holds the current activity, which device calls pass along.
class PlayerActivity : public engine::HostObject {
public:
    engine::HostValue Call(const std::string&, const engine::HostArgs&) override { return {}; }
};

// The activity is reached as a field through Get, not through Call, which accepts any method and
// does nothing.
class PlayerClass : public engine::HostObject {
public:
    engine::HostValue Call(const std::string&, const engine::HostArgs&) override { return {}; }
    engine::HostValue Get(const std::string& field) override {
        if (field == "currentActivity") return std::static_pointer_cast<engine::HostObject>(m_Activity);
        return {};
    }

private:
    // Created together with the class, so currentActivity is never null and is the same object on
    // each read.
    std::shared_ptr<PlayerActivity> m_Activity = std::make_shared<PlayerActivity>();
};

}  // namespace

std::shared_ptr<engine::HostObject> MakeToolsClass(const DesktopHostConfig& cfg) { return std::make_shared<ToolsClass>(cfg); }
std::shared_ptr<engine::HostObject> MakePlayerClass() { return std::make_shared<PlayerClass>(); }

}  // namespace host
