/*
 * Static helpers for random numbers, clock and calendar values, number text, and the placing and
 * hit-testing of rectangles and transforms. Little state is kept: the start tick and the random
 * generator seeded from it, both created on first use, and the counter behind GetRecordID. The
 * current time is the system clock plus the local offset from UTC, so dates and record stamps
 * follow the device's wall clock.
 */
#include "core/Tools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace dravo {
namespace {

using namespace std::chrono;

// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;

// Offset of local wall time from UTC at the given instant, in seconds.
int64_t LocalOffsetSeconds(std::time_t at) {
    // The offset depends on the instant because of daylight saving; a failed conversion counts as
    // UTC.
    std::tm local{};
    if (!localtime_r(&at, &local)) return 0;
    return local.tm_gmtoff;
}

constexpr local_days kDayOne = local_days{year{1} / January / 1};

std::string TwoDigits(int64_t v) {
    std::string sign = v < 0 ? "-" : "";
    // Negating the smallest int64_t would overflow, so one is added before the sign change and
    // restored in unsigned arithmetic: -5 becomes 4, then 5.
    uint64_t mag = v < 0 ? static_cast<uint64_t>(-(v + 1)) + 1 : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return sign + digits;
}

int g_RecordCounter = 0;  // iRDID2: behind GetRecordID

}  // namespace

void Tools::Debug(GlobalEnum::DebugColor, const std::string&) {}

// ---- random numbers ----

int64_t Tools::StartTick() {
    // Computed once; later calls return this same tick however much time has passed.
    static const int64_t tick = [] {
        auto now = system_clock::now();
        int64_t unix100ns = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch()).count();
        int64_t offset = LocalOffsetSeconds(system_clock::to_time_t(now));
        return kTicksAtUnixEpoch + unix100ns + offset * 10'000'000LL;
    }();
    return tick;
}

Pcg32& Tools::Randomn() {
    static Pcg32 rng = [] {
        uint64_t tick = static_cast<uint64_t>(StartTick());
        // Both halves of the tick are folded into the 32-bit seed.
        uint32_t seed = static_cast<uint32_t>(tick) | static_cast<uint32_t>(tick >> 32);
        return Pcg32(seed);
    }();
    return rng;
}

// Restarts the one shared generator, so every later SysRandom result follows from this seed and
// the order of calls.
void Tools::SetSeed(uint32_t seed) { Randomn().Seed(seed); }

int Tools::SysRandom(int min, int max) { return Randomn().NextRange(min, max); }

// ---- numbers, dates and times ----

std::vector<int> Tools::GetDigitNum(int num) { return {num % 10, num / 10 % 10, num / 100 % 10}; }

DateTime Tools::Now() {
    auto now = time_point_cast<microseconds>(system_clock::now());
    int64_t offset = LocalOffsetSeconds(system_clock::to_time_t(now));
    return DateTime{now.time_since_epoch() + seconds(offset)};
}

int Tools::ConvertDateTimeInt(DateTime time) {
    // The epoch as the device's clock showed it then.
    DateTime start = local_days{year{1970} / January / 1} + seconds(LocalOffsetSeconds(0));
    // Fractions of a second are cut off, and an int can hold the count until early 2038.
    return static_cast<int>(duration_cast<seconds>(time - start).count());
}

int Tools::GetDayOfWeek(DateTime date) {
    // ISO numbering runs from Monday as 1 to Sunday as 7. Using floor keeps times before 1970 on
    // their own day, where a cast would round toward zero.
    return static_cast<int>(weekday{floor<days>(date)}.iso_encoding());
}

int64_t Tools::TimeCycle(DateTime time, int size) {
    if (size == 0) return 0;
    // Counts whole cycles of size seconds since day one: with size 86400, midnight on 0001-01-03
    // gives 172800 / 86400 = 2.
    int64_t secs = duration_cast<seconds>(time - kDayOne).count();
    return secs / size;
}

// Returns the start of cycle dt, so the size must be the one given to TimeCycle: 2 with 86400
// gives 0001-01-03 00:00.
DateTime Tools::TimeCycleBack(int64_t dt, int size) { return kDayOne + seconds(dt * size); }

std::string Tools::showHMS(int sec) {
    int64_t s = sec;
    // 3725 gives "01:02:05". Hours are not wrapped into days, so 360000 gives "100:00:00".
    return TwoDigits(s / 3600) + ":" + TwoDigits(s % 3600 / 60) + ":" + TwoDigits(s % 60);
}

std::string Tools::GetRecordID() {
    DateTime now = Now();
    local_days day = floor<days>(now);
    year_month_day ymd{day};
    hh_mm_ss<seconds> hms{duration_cast<seconds>(now - day)};
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02u%02u%02d%02d%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    // The test comes before the increment, so the suffix runs from 001 to 991 and then starts
    // over, staying at three digits. It tells apart records made within the same second.
    if (g_RecordCounter > 990) g_RecordCounter = 0;
    ++g_RecordCounter;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%03d", g_RecordCounter);
    return std::string(stamp) + suffix;
}

// ---- values as text ----

std::string Tools::FloatText(double value, bool single) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // to_chars writes the shortest text that reads back as the same value, so a float has to be
    // formatted as one: 0.1f gives "0.1", but widened to double it would give
    // "0.10000000149011612".
    auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value))
                      : std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::optional<int> Tools::ParseInt32(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign both end here.
    if (text.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // The limit is one above the largest int so that "-2147483648" can pass. Testing it at
        // each digit stops a long number before it overflows the int64_t.
        if (magnitude > static_cast<int64_t>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    int64_t v = negative ? -magnitude : magnitude;
    // Refuses 2147483648 without a minus sign, which the loop lets through.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return std::nullopt;
    return static_cast<int>(v);
}

int Tools::FloatToInt100(float value, float t) {
    // The product is rounded to float before the floor, and this affects results: 0.29f * 100
    // becomes exactly 29 here, while in double it stays just below and would floor to 28.
    float product = value * t;
    return ObjToInt32(std::floor(static_cast<double>(product)));
}

std::string Tools::TrimChar(const std::string& s, char c) {
    size_t first = s.find_first_not_of(c);
    // An empty string, or one made only of c, gives an empty result. Otherwise only the ends are
    // cut: "--a-b-" with '-' gives "a-b".
    if (first == std::string::npos) return {};
    size_t last = s.find_last_not_of(c);
    return s.substr(first, last - first + 1);
}

// ---- scene tree and geometry ----

void Tools::SetParentKeepScale(engine::Transform* child, engine::Transform* parent) {
    if (!child) return;
    // The parent is set first because the local position and rotation reset below are relative to
    // it.
    child->SetParent(parent);
    child->SetLocalPosition(glm::vec3(0.0f));
    child->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Tools::SetParent(engine::Transform* child, engine::Transform* parent) {
    if (!child) return;
    SetParentKeepScale(child, parent);
    child->SetLocalScale(glm::vec3(1.0f));
}

void Tools::OnLoadingAnimtion(engine::Transform* rect) {
    if (!rect) return;
    // Ends the tweens already on rect, so calling this again does not stack a second rotation.
    engine::Tweens::Kill(rect);
    // The steps add up: -30 degrees each 0.25 seconds makes a full turn in 12 steps, or 3 seconds.
    engine::DoLocalRotate(*rect, glm::vec3(0.0f, 0.0f, -30.0f), 0.25f)
        .SetRelative(true)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

// The z part of the cross product of p1 - p2 and p1 - p. Its sign tells on which side of the line
// p lies, and zero means on the line.
float Tools::GetCross(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p) {
    return (p1.x - p2.x) * (p1.y - p.y) - (p1.y - p2.y) * (p1.x - p.x);
}

bool Tools::InRect(const glm::vec3& centre, float height, float width, const glm::vec3& point) {
    float hw = width / 2.0f, hh = height / 2.0f;
    // The corners are taken in order around the rectangle, so opposite edges run in opposite
    // directions and a point between them gets equal signs. With width 4 and height 2 at the
    // origin, (1, 0) gives 6 * 2 = 12 for left and right, while (3, 0) gives 10 * -2 = -20 and is
    // outside.
    glm::vec3 topLeft(centre.x - hw, centre.y + hh, 0.0f);
    glm::vec3 bottomLeft(centre.x - hw, centre.y - hh, 0.0f);
    glm::vec3 bottomRight(centre.x + hw, centre.y - hh, 0.0f);
    glm::vec3 topRight(centre.x + hw, centre.y + hh, 0.0f);
    // Inside when the point lies on the same side of (or on) each pair of opposite edges.
    return GetCross(topLeft, bottomLeft, point) * GetCross(bottomRight, topRight, point) >= 0.0f &&
           GetCross(bottomLeft, bottomRight, point) * GetCross(topRight, topLeft, point) >= 0.0f;
}

}  // namespace dravo
