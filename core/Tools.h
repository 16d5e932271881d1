#pragma once
// Safe callback calls, the tracing hook and the game's static helpers: the shared random generator,
// dates, strings, hashing, Base64, text files and scene-tree helpers. Nothing here knows about gameplay.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "core/GlobalEnum.h"
#include "core/Pcg32.h"
#include "engine/core/Delegate.h"
#include "engine/core/MulticastAction.h"
#include "engine/log/Log.h"

namespace engine {
class Transform;
}

namespace dravo {

// A wall-clock date and time in the device's local time zone, to the microsecond.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;

class Tools {
public:
    static constexpr const char* filelink = "file://";

    // ---- tracing and callbacks ----

    // Tracing hook: callers keep their trace texts here; it prints nothing.
    static void Debug(GlobalEnum::DebugColor dc, const std::string& str);

    // Calls a callback if set; a failing callback is logged and does not reach the caller.
    template <typename... Args>
    static void Notify(const engine::Action<Args...>& action, std::type_identity_t<Args>... args) {
        if (!action) return;
        CallGuarded(action, args...);
    }

    // Calls every subscriber in order; one that throws is logged and the next still runs.
    template <typename... Args>
    static void Notify(const engine::MulticastAction<Args...>& action, std::type_identity_t<Args>... args) {
        if (!action) return;
        for (const auto& subscriber : action.GetInvocationList()) CallGuarded(subscriber, args...);
    }

    // ---- random numbers (one generator for the whole game, seeded once from the clock) ----

    // Reseeds the shared generator (command line --seed, tests): the same seed gives the same sequence.
    static void SetSeed(uint32_t seed);
    // Next value in [min, max), max excluded; min when max <= min.
    static int SysRandom(int min, int max);
    // Fisher-Yates from the back, drawing from the shared generator.
    template <typename T>
    static void RandomSort(std::vector<T>& list) {
        Pcg32& rng = Randomn();
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = rng.NextRange(0, n);
            --n;
            std::swap(list[n], list[k]);
        }
    }
    static Pcg32& Randomn();
    // Clock ticks (100 ns since 0001-01-01, local time) when the helpers were first used.
    static int64_t StartTick();

    // ---- numbers, dates and times ----

    // [units, tens, hundreds] of num.
    static std::vector<int> GetDigitNum(int num);
    static DateTime Now();  // local date and time now
    // Whole seconds from 1970-01-01 00:00 UTC, taken as local wall time, to the given time.
    static int ConvertDateTimeInt(DateTime time);
    // 1 for Monday ... 7 for Sunday.
    static int GetDayOfWeek(DateTime date);
    // Seconds since 0001-01-01 divided by size; 0 when size is 0.
    static int64_t TimeCycle(DateTime time, int size);
    // The time dt * size seconds after 0001-01-01.
    static DateTime TimeCycleBack(int64_t dt, int size);
    // "hh:mm:ss", each at least two digits.
    static std::string showHMS(int sec);
    // Local now as yyyyMMddHHmmss plus a counter 001 ... 991 that then wraps to 001.
    static std::string GetRecordID();

    // ---- strings ----

    // Entries sorted by key as key=value&, the trailing & kept.
    template <typename Map>
    static std::string DicToStrA(const Map& dic) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& [key, value] : dic) entries.emplace_back(ObjToStr(key), ObjToStr(value));
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string out;
        for (const auto& [key, value] : entries) out += key + "=" + value + "&";
        return out;
    }
    // Entries in the map's order as key=value joined by &, with every & at either end trimmed.
    template <typename Map>
    static std::string DicToUrlParams(const Map& dic) {
        std::string out;
        for (const auto& [key, value] : dic) out += ObjToStr(key) + "=" + ObjToStr(value) + "&";
        return TrimChar(out, '&');
    }
    // Display length: 2 for every character beyond ASCII, 1 for the others.
    static int TextLength(std::string_view text);

    static std::string Md5Sum(std::string_view text);  // 32 lower-case hex digits
    static std::string CommonMD5(std::string_view text);
    static std::string EncodeBase64(std::string_view text);
    // The decoded text, or the input itself when it is not valid Base64.
    static std::string DecodeBase64(std::string_view text);
    static std::string DecodeBase64_Comm(std::string_view text);

    // Text form of a value; empty for no value.
    static std::string ObjToStr(std::nullptr_t) { return {}; }
    static std::string ObjToStr(const char* s) { return s ? std::string(s) : std::string(); }
    template <typename T>
    static std::string ObjToStr(const T& value) {
        if constexpr (IsOptional<T>::value) {
            return value ? ObjToStr(*value) : std::string();
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            if constexpr (std::is_enum_v<T>)
                return std::to_string(static_cast<std::underlying_type_t<T>>(value));
            else
                return std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            return FloatText(static_cast<double>(value), std::is_same_v<T, float>);
        } else {
            static_assert(std::is_convertible_v<const T&, std::string_view>, "ObjToStr: no text form");
            return std::string(std::string_view(value));
        }
    }
    // The value's text form as a decimal int; 0 for no value or text that does not parse.
    template <typename T>
    static int ObjToInt32(const T& value) {
        return ParseInt32(ObjToStr(value)).value_or(0);
    }
    static int ObjToInt32(std::nullptr_t) { return 0; }
    // floor(value * t) as an int (0 when it does not fit).
    static int FloatToInt100(float value, float t);
    // Whole-text decimal int as the platform's int parser reads it: blanks around, an optional sign.
    static std::optional<int> ParseInt32(std::string_view text);

    // ---- files ----

    static std::string WebLocalPath();        // "file://" + the persistent data folder
    static std::string WebLocalAssetsPath();  // "file://" + the packaged content folder
    // Without its "file://" prefix (every occurrence), if it has one.
    static std::string ReplaceFileStart(const std::string& path);
    static bool FileExists(const std::string& path);
    // The whole file as text (a UTF-8 byte-order mark dropped); empty when missing or unreadable.
    static std::string StreamReader(const std::string& path);
    // Replaces the file with data, making the folder first; a failure is logged and swallowed.
    static void StreamWriter(const std::string& path, const std::string& data);
    static std::string GetFileDirectory(const std::string& path);

    // ---- scene tree and geometry ----

    // Child under parent at the parent's origin and orientation; scale untouched.
    static void SetParentKeepScale(engine::Transform* child, engine::Transform* parent);
    // As SetParentKeepScale, with scale (1, 1, 1).
    static void SetParent(engine::Transform* child, engine::Transform* parent);
    // The loading spinner: stops the rectangle's tweens, then turns it -30 degrees about the view
    // axis every 0.25 s, linearly, for ever, each turn going on from where the last ended.
    static void OnLoadingAnimtion(engine::Transform* rect);
    // Whether point's (x, y) lies in or on the border of the width x height rectangle centred on centre.
    static bool InRect(const glm::vec3& centre, float height, float width, const glm::vec3& point);
    static float GetCross(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p);

    // ---- names ----

    // A random pronounceable surname from a generator of its own, freshly seeded.
    static std::string GenerateSurname();
    static std::string GenerateSurname(Pcg32& rng);

private:
    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    template <typename F, typename... Args>
    static void CallGuarded(const F& fn, Args&&... args) {
        try {
            fn(std::forward<Args>(args)...);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("action通知异常-->") + e.what());
        } catch (...) {
            engine::Log::Error("action通知异常-->unknown exception");
        }
    }

    static std::string FloatText(double value, bool single);
    static std::string TrimChar(const std::string& s, char c);
};

}  // namespace dravo
