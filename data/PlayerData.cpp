/*
 * Turns the player's record into compact JSON text and back. Writing adds the fields one by one to
 * an ordered object, so equal records give equal text, which PlayerDataMgr::SaveData relies on to
 * skip a needless write. Reading parses the text, checks that it looks like a save, then passes
 * every field through one StrictReader. That reader carries on past a bad value, remembers the
 * first one, and is asked for its verdict only at the end, so a damaged text yields no record at
 * all. A field's key has to match in the writer, the reader and the key list.
 */
#include "data/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include <nlohmann/json.hpp>

#include "data/JsonRead.h"

namespace dravo {
namespace {

using OJson = nlohmann::ordered_json;
using namespace jsonread;

// An unset string becomes null and an empty one stays "", so the two are still distinct when read
// back.
OJson OptStr(const std::optional<std::string>& s) { return s ? OJson(*s) : OJson(nullptr); }

// Reads a stored record strictly: a value of the wrong type, or a number a 32-bit field cannot
// hold, marks the whole text as damaged instead of quietly becoming 0. A missing key still
// leaves 0, false or nothing.
class StrictReader {
public:
    // The pointer is kept, not owned: it may be null, otherwise the string must outlive the
    // reader.
    explicit StrictReader(std::string* problem) : m_Problem(problem) {}

    bool Ok() const { return m_Ok; }

    int32_t Int(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        return v ? IntValue(*v, key) : 0;
    }
    bool Bool(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        if (!v) return false;
        // The comma runs Fail first and then returns false. The numbers 0 and 1 are not accepted
        // as booleans.
        if (!v->is_boolean()) return Fail(key, *v), false;
        return v->get<bool>();
    }
    std::optional<std::string> OptStr(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_string()) return Fail(key, *v), std::nullopt;
        return v->get<std::string>();
    }
    // A list is an array; null (a list that was never made) reads as empty.
    const Json* Array(const Json& obj, std::string_view key) {
        const Json* v = Find(obj, key);
        if (!v || v->is_null()) return nullptr;
        if (!v->is_array()) return Fail(key, *v), nullptr;
        return v;
    }
    std::vector<int32_t> IntList(const Json& obj, std::string_view key) {
        std::vector<int32_t> out;
        // A missing, null or mistyped list gives no elements, and only the mistyped one marks the
        // text as damaged.
        if (const Json* a = Array(obj, key))
            for (const Json& e : *a) out.push_back(IntValue(e, key));
        return out;
    }
    // Hands this same reader to parse for each element, so one bad field deep in a list condemns
    // the whole text.
    template <typename T, typename F>
    std::vector<T> Records(const Json& obj, std::string_view key, F parse) {
        std::vector<T> out;
        const Json* a = Array(obj, key);
        if (!a) return out;
        out.reserve(a->size());
        for (const Json& e : *a) {
            // A non-object has no keys to look up, so it is noted and skipped.
            if (!e.is_object()) {
                Fail(key, e);
                continue;
            }
            // Prefixes the key in the message: a bad level in a song is reported as
            // musicDatas.level. It is cleared after each record so that later top-level keys are
            // not named under this list.
            m_Context = std::string(key) + ".";
            out.push_back(parse(*this, e));
            m_Context.clear();
        }
        return out;
    }

private:
    int32_t IntValue(const Json& v, std::string_view key) {
        if (v.is_number_integer()) {
            // Unsigned values are compared as uint64_t, because 18446744073709551615 read as
            // int64_t would turn into -1 and pass. An integer out of range, such as 2147483648,
            // falls through to Fail.
            if (v.is_number_unsigned() ? v.get<uint64_t>() <= uint64_t{INT32_MAX}
                                       : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX)
                return static_cast<int32_t>(v.get<int64_t>());
        } else if (v.is_number_float()) {
            // 12.0 is the number 12; 12.5, 1e308 and the like are no count.
            double d = v.get<double>();
            // 1e308 equals its own trunc, so only the range test stops it. That test must come
            // before the cast, which is undefined for a double that does not fit.
            if (std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int32_t>(d);
        }
        Fail(key, v);
        return 0;
    }
    void Fail(std::string_view key, const Json& v) {
        // Only the first failure is described; m_Ok is still true at that point.
        if (m_Ok && m_Problem) {
            // The replace handler matters here: the default one throws on broken UTF-8.
            std::string shown = v.dump(-1, ' ', false, Json::error_handler_t::replace);
            // The wrong value may be a whole nested list, so the message shows at most its first
            // 40 bytes.
            if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
            *m_Problem = m_Context + std::string(key) + " holds " + shown;
        }
        // Set even when no problem string was given, and not set back to true afterwards.
        m_Ok = false;
    }

    std::string* m_Problem;
    std::string m_Context;  // the list a record is read from
    bool m_Ok = true;
};

// Keys come out in the order they are assigned here, so reordering these lines changes the text of
// an unchanged record.
OJson ToJson(const PlayerMusicData& m) {
    OJson j = OJson::object();
    j["id"] = m.id;
    j["level"] = m.level;
    j["musicStarLevel"] = m.musicStarLevel;
    j["bestScoreNum"] = m.bestScoreNum;
    j["maxScoreId"] = m.maxScoreId;
    j["ad_num"] = m.ad_num;
    j["lockState"] = m.lockState;
    j["dailyExperience"] = m.dailyExperience;
    j["hasSettlement"] = m.hasSettlement;
    return j;
}

OJson ToJson(const PlayerActorData& a) {
    OJson j = OJson::object();
    j["id"] = a.id;
    j["used"] = a.used;
    j["ad_num"] = a.ad_num;
    return j;
}

// Fields are fetched by key, so their order in the text is free. A record without lockState reads
// as 0, which is locked.
PlayerMusicData ParseMusic(StrictReader& r, const Json& j) {
    PlayerMusicData m;
    m.id = r.Int(j, "id");
    m.level = r.Int(j, "level");
    m.musicStarLevel = r.Int(j, "musicStarLevel");
    m.bestScoreNum = r.Int(j, "bestScoreNum");
    m.maxScoreId = r.Int(j, "maxScoreId");
    m.ad_num = r.Int(j, "ad_num");
    m.lockState = r.Int(j, "lockState");
    m.dailyExperience = r.Int(j, "dailyExperience");
    m.hasSettlement = r.Int(j, "hasSettlement");
    return m;
}

PlayerActorData ParseActor(StrictReader& r, const Json& j) {
    PlayerActorData a;
    a.id = r.Int(j, "id");
    a.used = r.Bool(j, "used");
    a.ad_num = r.Int(j, "ad_num");
    return a;
}

}  // namespace

std::string SerializePlayerData(const PlayerData& d) {
    OJson j = OJson::object();
    j["openVibrate"] = d.openVibrate;
    j["openSound"] = d.openSound;
    j["hasComment"] = d.hasComment;
    j["curMusicId"] = d.curMusicId;
    j["gold"] = d.gold;
    j["diamond"] = d.diamond;
    j["starNum"] = d.starNum;
    j["curActorId"] = d.curActorId;
    j["actorIdArray"] = d.actorIdArray;
    // An empty list is still written, as [].
    OJson music = OJson::array();
    for (const auto& m : d.musicDatas) music.push_back(ToJson(m));
    j["musicDatas"] = std::move(music);
    j["likeMusicIds"] = d.likeMusicIds;
    OJson actors = OJson::array();
    for (const auto& a : d.actorDatas) actors.push_back(ToJson(a));
    j["actorDatas"] = std::move(actors);
    j["guide"] = d.guide;
    j["firstLogin"] = d.firstLogin;
    j["totalNoteNum"] = d.totalNoteNum;
    j["dailyRecommendedMusicId"] = d.dailyRecommendedMusicId;
    j["lastLoginDay"] = OptStr(d.lastLoginDay);
    j["beginLoginDay"] = OptStr(d.beginLoginDay);
    j["drawCardNum"] = d.drawCardNum;
    j["showInterNum"] = d.showInterNum;
    j["showInterRewardMusicId"] = d.showInterRewardMusicId;
    j["showInterGetRewardNum"] = d.showInterGetRewardNum;
    j["totalGameCounts"] = d.totalGameCounts;
    j["Lang"] = OptStr(d.Lang);
    j["autoOpenEvaluation"] = d.autoOpenEvaluation;
    // Text set by code may hold broken UTF-8; it is replaced rather than refused.
    return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

// On failure nothing of the partly read record gets out; problem is written only then and is left
// untouched on success.
std::optional<PlayerData> ParsePlayerData(std::string_view text, std::string* problem) {
    std::optional<Json> root = Parse(text);
    if (!root || !root->is_object()) {
        if (problem) *problem = root ? "it is no JSON object" : "it is no JSON text";
        return std::nullopt;
    }
    const Json& j = *root;
    // An object with fewer than two of the record's keys is some other file (or a fragment), not
    // a save: every save the game writes holds them all.
    static constexpr std::string_view kKeys[] = {
        "openVibrate",  "openSound",     "hasComment",   "curMusicId",           "gold",
        "diamond",      "starNum",       "curActorId",   "actorIdArray",         "musicDatas",
        "likeMusicIds", "actorDatas",    "guide",        "firstLogin",           "totalNoteNum",
        "dailyRecommendedMusicId",       "lastLoginDay", "beginLoginDay",        "drawCardNum",
        "showInterNum", "showInterRewardMusicId",        "showInterGetRewardNum", "totalGameCounts",
        "Lang",         "autoOpenEvaluation"};
    // Counts keys that are present, whatever they hold: {"gold":5} has one and is refused, while
    // {"gold":5,"diamond":2} passes and leaves the other fields at their defaults.
    if (std::count_if(std::begin(kKeys), std::end(kKeys), [&](std::string_view k) { return Find(j, k) != nullptr; }) < 2) {
        if (problem) *problem = "it holds too few of the save's keys";
        return std::nullopt;
    }
    StrictReader r(problem);
    // Only types and the 32-bit range are checked from here on, so a drawCardNum of 9 is accepted;
    // PlayerDataMgr::RepairStored clamps it to 3 later.
    PlayerData d;
    d.openVibrate = r.Int(j, "openVibrate");
    d.openSound = r.Int(j, "openSound");
    d.hasComment = r.Int(j, "hasComment");
    d.curMusicId = r.Int(j, "curMusicId");
    d.gold = r.Int(j, "gold");
    d.diamond = r.Int(j, "diamond");
    d.starNum = r.Int(j, "starNum");
    d.curActorId = r.Int(j, "curActorId");
    d.actorIdArray = r.IntList(j, "actorIdArray");
    d.musicDatas = r.Records<PlayerMusicData>(j, "musicDatas", ParseMusic);
    d.likeMusicIds = r.IntList(j, "likeMusicIds");
    d.actorDatas = r.Records<PlayerActorData>(j, "actorDatas", ParseActor);
    d.guide = r.Int(j, "guide");
    d.firstLogin = r.Int(j, "firstLogin");
    d.totalNoteNum = r.Int(j, "totalNoteNum");
    d.dailyRecommendedMusicId = r.Int(j, "dailyRecommendedMusicId");
    d.lastLoginDay = r.OptStr(j, "lastLoginDay");
    d.beginLoginDay = r.OptStr(j, "beginLoginDay");
    d.drawCardNum = r.Int(j, "drawCardNum");
    d.showInterNum = r.Int(j, "showInterNum");
    d.showInterRewardMusicId = r.Int(j, "showInterRewardMusicId");
    d.showInterGetRewardNum = r.Int(j, "showInterGetRewardNum");
    d.totalGameCounts = r.Int(j, "totalGameCounts");
    d.Lang = r.OptStr(j, "Lang");
    d.autoOpenEvaluation = r.Int(j, "autoOpenEvaluation");
    // Must come after the last read: a bad value has left a 0, false or gap in d that looks like
    // real data.
    if (!r.Ok()) return std::nullopt;
    return d;
}

}  // namespace dravo
