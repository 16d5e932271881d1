#pragma once
// Device services of the host: vibration, version, store page, status bar, share.
// Every call passes the host activity first. Without a host the fallbacks apply.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/host/Host.h"

namespace dravo {

class BrovikToolsManager {
public:
    static constexpr const char* HostClassName = "com.kelmar.brovik.BrovikToolsManager";
    static std::shared_ptr<engine::HostObject> ToolsInstance();
    static std::shared_ptr<engine::HostObject> currentActivity();

    static void Vibrator(int64_t milliseconds);
    static std::string GetAppVersion();  // "1.0.0" without a host
    static void TurnToStoreDetail(const std::string& appid);
    static float GetStatusBarHeight();   // 0 without a host
    static float GetIosReviewTime() { return 0.0f; }
    static void ShareToOtherApp();
};

}  // namespace dravo
