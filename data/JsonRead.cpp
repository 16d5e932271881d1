/*
 * Reads typed values out of parsed JSON and replaces what does not fit with a fallback instead of
 * failing. The keyed readers locate a value with Find and, for numbers, pass it to the matching As
 * function; the list readers do the same for each array entry. Numeric conversions share Number,
 * which also accepts booleans and numeric text, and ToInt and AsFloat then check the range before
 * narrowing.
 */
#include "data/JsonRead.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace dravo::jsonread {
namespace {

// Compares byte by byte. The casts matter because std::tolower is undefined for negative values,
// which a plain char can hold for bytes above 127.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Numbers written as text ("12") are read as numbers, as lenient JSON readers do.
std::optional<double> Number(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        // The whole text must be used up: "12" gives 12, while "12px", " 12" and "" give nothing.
        // from_chars also accepts "inf" and "nan", which is why the callers test for finite
        // values.
        if (ec == std::errc() && p == s.data() + s.size()) return d;
    }
    return std::nullopt;
}

// JSON integers are handled without going through double, which is exact only up to 2^53, so large
// 64-bit ids keep their last digits. Fractions and numeric text do take that route and are cut
// toward zero: 2.9 gives 2 and -2.9 gives -2.
template <typename I>
I ToInt(const Json& v, I fallback) {
    if (v.is_number_integer()) {
        // Tested first because a value above the int64_t maximum would wrap to a negative number
        // if read as signed.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            return u > static_cast<uint64_t>(std::numeric_limits<I>::max()) ? fallback : static_cast<I>(u);
        }
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) return fallback;
        return static_cast<I>(i);
    }
    auto d = Number(v);
    if (!d || !std::isfinite(*d)) return fallback;
    double t = std::trunc(*d);
    // The minimum is exact as a double; its negation is the first value past the maximum.
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    // For int64_t the maximum itself rounds up to 2^63 as a double, so comparing with it would let
    // 2^63 through to an undefined cast. For int32_t, 2147483647 passes and 2147483648 gives the
    // fallback.
    if (!(t >= lo && t < -lo)) return fallback;
    return static_cast<I>(t);
}

}  // namespace

std::optional<Json> Parse(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// The result points into obj, so obj must outlive it.
const Json* Find(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(std::string(key));
    if (it != obj.end()) return &*it;
    // Objects iterate in key order, so if "ID" and "Id" both exist and "id" is asked for, "ID" is
    // returned.
    for (auto i = obj.begin(); i != obj.end(); ++i)
        if (EqualsIgnoreCase(i.key(), key)) return &*i;
    return nullptr;
}

int32_t AsInt(const Json& v, int32_t fallback) { return ToInt<int32_t>(v, fallback); }
int64_t AsLong(const Json& v, int64_t fallback) { return ToInt<int64_t>(v, fallback); }

// The range check comes before the cast because converting a double beyond the float range is
// undefined; 1e39 gives the fallback.
float AsFloat(const Json& v, float fallback) {
    auto d = Number(v);
    return d && std::isfinite(*d) && std::fabs(*d) <= std::numeric_limits<float>::max() ? static_cast<float>(*d)
                                                                                       : fallback;
}

// Lets text fields be written as numbers or booleans: 12 becomes "12" and true becomes "True".
// Null, arrays and objects become empty text.
std::string AsStr(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (v.is_number()) return v.dump();
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    return {};
}

int32_t Int(const Json& obj, std::string_view key, int32_t fallback) {
    const Json* v = Find(obj, key);
    return v ? AsInt(*v, fallback) : fallback;
}

int64_t Long(const Json& obj, std::string_view key, int64_t fallback) {
    const Json* v = Find(obj, key);
    return v ? AsLong(*v, fallback) : fallback;
}

float Float(const Json& obj, std::string_view key, float fallback) {
    const Json* v = Find(obj, key);
    return v ? AsFloat(*v, fallback) : fallback;
}

// Text counts only as true or false in either letter case; "1" gives the fallback, although the
// number 1 reads as true.
bool Bool(const Json& obj, std::string_view key, bool fallback) {
    const Json* v = Find(obj, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) return v->get<double>() != 0.0;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        if (EqualsIgnoreCase(s, "true")) return true;
        if (EqualsIgnoreCase(s, "false")) return false;
    }
    return fallback;
}

// Null is treated like a missing key, but an array or object gives empty text rather than the
// fallback.
std::string Str(const Json& obj, std::string_view key, std::string fallback) {
    const Json* v = Find(obj, key);
    if (!v || v->is_null()) return fallback;
    return AsStr(*v);
}

// An unusable entry becomes 0 instead of being dropped, so positions are kept: [7, "x", 9] gives
// 7, 0, 9. A single value outside an array gives an empty list.
std::vector<int32_t> IntList(const Json& obj, std::string_view key) {
    std::vector<int32_t> out;
    const Json* v = Find(obj, key);
    if (v && v->is_array())
        for (const Json& e : *v) out.push_back(AsInt(e));
    return out;
}

std::vector<float> FloatList(const Json& obj, std::string_view key) {
    std::vector<float> out;
    const Json* v = Find(obj, key);
    if (v && v->is_array())
        for (const Json& e : *v) out.push_back(AsFloat(e));
    return out;
}

std::vector<std::string> StrList(const Json& obj, std::string_view key) {
    std::vector<std::string> out;
    const Json* v = Find(obj, key);
    if (v && v->is_array())
        for (const Json& e : *v) out.push_back(AsStr(e));
    return out;
}

}  // namespace dravo::jsonread
