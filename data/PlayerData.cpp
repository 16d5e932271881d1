#include "data/PlayerData.h"

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

#include "data/JsonRead.h"

namespace dravo {
namespace {

using OJson = nlohmann::ordered_json;
using namespace jsonread;

OJson OptStr(const std::optional<std::string>& s) { return s ? OJson(*s) : OJson(nullptr); }

std::optional<std::string> ReadOptStr(const Json& obj, std::string_view key) {
    const Json* v = Find(obj, key);
    if (!v || v->is_null()) return std::nullopt;
    return AsStr(*v);
}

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

PlayerMusicData ParseMusic(const Json& j) {
    PlayerMusicData m;
    m.id = Int(j, "id");
    m.level = Int(j, "level");
    m.musicStarLevel = Int(j, "musicStarLevel");
    m.bestScoreNum = Int(j, "bestScoreNum");
    m.maxScoreId = Int(j, "maxScoreId");
    m.ad_num = Int(j, "ad_num");
    m.lockState = Int(j, "lockState");
    m.dailyExperience = Int(j, "dailyExperience");
    m.hasSettlement = Int(j, "hasSettlement");
    return m;
}

PlayerActorData ParseActor(const Json& j) {
    PlayerActorData a;
    a.id = Int(j, "id");
    a.used = Bool(j, "used");
    a.ad_num = Int(j, "ad_num");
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

std::optional<PlayerData> ParsePlayerData(std::string_view text) {
    std::optional<Json> root = Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    const Json& j = *root;
    // An object with none of the record's keys is some other file, not a save.
    static constexpr std::string_view kKeys[] = {
        "openVibrate",  "openSound",     "hasComment",   "curMusicId",           "gold",
        "diamond",      "starNum",       "curActorId",   "actorIdArray",         "musicDatas",
        "likeMusicIds", "actorDatas",    "guide",        "firstLogin",           "totalNoteNum",
        "dailyRecommendedMusicId",       "lastLoginDay", "beginLoginDay",        "drawCardNum",
        "showInterNum", "showInterRewardMusicId",        "showInterGetRewardNum", "totalGameCounts",
        "Lang",         "autoOpenEvaluation"};
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](std::string_view k) { return Find(j, k) != nullptr; }))
        return std::nullopt;
    PlayerData d;
    d.openVibrate = Int(j, "openVibrate");
    d.openSound = Int(j, "openSound");
    d.hasComment = Int(j, "hasComment");
    d.curMusicId = Int(j, "curMusicId");
    d.gold = Int(j, "gold");
    d.diamond = Int(j, "diamond");
    d.starNum = Int(j, "starNum");
    d.curActorId = Int(j, "curActorId");
    d.actorIdArray = IntList(j, "actorIdArray");
    d.musicDatas = RecordList<PlayerMusicData>(j, "musicDatas", ParseMusic);
    d.likeMusicIds = IntList(j, "likeMusicIds");
    d.actorDatas = RecordList<PlayerActorData>(j, "actorDatas", ParseActor);
    d.guide = Int(j, "guide");
    d.firstLogin = Int(j, "firstLogin");
    d.totalNoteNum = Int(j, "totalNoteNum");
    d.dailyRecommendedMusicId = Int(j, "dailyRecommendedMusicId");
    d.lastLoginDay = ReadOptStr(j, "lastLoginDay");
    d.beginLoginDay = ReadOptStr(j, "beginLoginDay");
    d.drawCardNum = Int(j, "drawCardNum");
    d.showInterNum = Int(j, "showInterNum");
    d.showInterRewardMusicId = Int(j, "showInterRewardMusicId");
    d.showInterGetRewardNum = Int(j, "showInterGetRewardNum");
    d.totalGameCounts = Int(j, "totalGameCounts");
    d.Lang = ReadOptStr(j, "Lang");
    d.autoOpenEvaluation = Int(j, "autoOpenEvaluation");
    return d;
}

}  // namespace dravo
