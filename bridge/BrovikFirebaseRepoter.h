#pragma once
// Analytics events and user properties, forwarded to the host's analytics manager.
#include <memory>
#include <optional>
#include <string>

#include "engine/host/Host.h"

namespace dravo {

class BrovikFirebaseRepoter {
public:
    static constexpr const char* HostClassName = "com.kelmar.brovik.BrovikFirebaseManager";
    // Looked up on first use and kept; nothing when the host has no analytics manager.
    static std::shared_ptr<engine::HostObject> AnalyitcsInstance();

    // parameters: compact JSON text, or nothing.
    static void LogFirebaseEvent(const std::string& eventName, const std::optional<std::string>& parameters);
    static void LogUserProperty(const std::string& key, const std::string& value);
};

}  // namespace dravo
