#pragma once
// Safe callback calls, the tracing hook and the game's static helpers.
#include <exception>
#include <string>

#include "core/GlobalEnum.h"
#include "engine/core/Delegate.h"
#include "engine/log/Log.h"

namespace dravo {

class Tools {
public:
    // Tracing hook: callers keep their trace texts here; it prints nothing.
    static void Debug(GlobalEnum::DebugColor dc, const std::string& str);

    // Calls a callback if set; a failing callback is logged and does not reach the caller.
    template <typename... Args>
    static void Notify(const engine::Action<Args...>& action, Args... args) {
        if (!action) return;
        try {
            action(args...);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("action通知异常-->") + e.what());
        } catch (...) {
            engine::Log::Error("action通知异常-->unknown exception");
        }
    }
};

}  // namespace dravo
