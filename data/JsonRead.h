#pragma once
// Reading records from JSON content: a key is found exactly or, failing that, ignoring letter
// case; a missing key, or a value of the wrong kind, leaves the field at zero, false or empty.
// Nothing here throws.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravo::jsonread {

using Json = nlohmann::json;

// Parses text (a leading byte-order mark is skipped); nothing when it does not parse.
std::optional<Json> Parse(std::string_view text);

const Json* Find(const Json& obj, std::string_view key);

int32_t Int(const Json& obj, std::string_view key, int32_t fallback = 0);
int64_t Long(const Json& obj, std::string_view key, int64_t fallback = 0);
float Float(const Json& obj, std::string_view key, float fallback = 0.0f);
bool Bool(const Json& obj, std::string_view key, bool fallback = false);
std::string Str(const Json& obj, std::string_view key, std::string fallback = {});

// A value as such (for array entries).
int32_t AsInt(const Json& v, int32_t fallback = 0);
int64_t AsLong(const Json& v, int64_t fallback = 0);
float AsFloat(const Json& v, float fallback = 0.0f);
std::string AsStr(const Json& v);

std::vector<int32_t> IntList(const Json& obj, std::string_view key);
std::vector<float> FloatList(const Json& obj, std::string_view key);
std::vector<std::string> StrList(const Json& obj, std::string_view key);

// A list of records: every object entry parsed by parse; other entries are skipped.
template <typename T, typename F>
std::vector<T> RecordList(const Json& obj, std::string_view key, F parse) {
    std::vector<T> out;
    const Json* v = Find(obj, key);
    if (!v || !v->is_array()) return out;
    for (const Json& e : *v)
        if (e.is_object()) out.push_back(parse(e));
    return out;
}

// The rows of a table whose root is an array of objects.
template <typename T, typename F>
std::vector<T> Rows(const Json& root, F parse) {
    std::vector<T> out;
    if (!root.is_array()) return out;
    for (const Json& e : root)
        if (e.is_object()) out.push_back(parse(e));
    return out;
}

}  // namespace dravo::jsonread
