#pragma once
// The player's progress and settings: one PlayerData record, made on the first start, reconciled
// with the song catalogue on later ones, changed only through the operations below and stored as
// one file in the persistent data folder.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "core/Tools.h"
#include "data/MusicData.h"
#include "data/PlayerData.h"
#include "data/SaveFile.h"

namespace dravo {

class PlayerDataMgr : public SingletonData<PlayerDataMgr> {
public:
    // What the save needs to know of a skin table row.
    struct SkinUnlockRule {
        int32_t id = 0;
        int32_t unlock_type = 0;  // ActorUnlockType
        int32_t unlock_num = 0;
    };

    static constexpr int32_t DefaultActorId = 10001;
    // The first-login window, in days (the operations' names speak of ten).
    static constexpr int kFreeDays = 30;

    // Why this run writes no save.
    enum class SaveBlock {
        None,
        FolderInUse,     // another game holds the data folder
        SaveUnreadable,  // the save is there but could not be read; it is left untouched
    };

    // ---- loading and saving ----
    void OnInit();
    // Writes the record when it changed. Called on loss of focus and quit, after a settlement,
    // and by the operations below that book an unlock, a skin change or a card draw.
    void SaveData();
    static std::string SavePath();  // data folder + "/DravoGame.json"
    SaveBlock SavingOff() const { return m_SaveBlock; }
    // The language-table text that tells the player this run is not saved; 0 when it is.
    int SavingOffTextId() const;

    bool HasData() const { return m_HasData; }
    PlayerData& GetPlayerData() { return m_PlayerData; }
    const PlayerData& GetPlayerData() const { return m_PlayerData; }
    const std::string& DataStr() const { return m_DataStr; }

    // ---- read-only properties ----
    int32_t CurActorId() const { return m_PlayerData.curActorId; }
    int32_t CurMusicId() const { return m_PlayerData.curMusicId; }
    int32_t Diamond() const { return m_PlayerData.diamond; }
    int32_t StarNum() const { return m_PlayerData.starNum; }
    int32_t TotalNoteNum() const { return m_PlayerData.totalNoteNum; }
    int32_t DailyRecommendedMusicId() const { return m_PlayerData.dailyRecommendedMusicId; }
    std::string LastLoginDay() const { return m_PlayerData.lastLoginDay.value_or(""); }
    std::string BeginLoginDay() const { return m_PlayerData.beginLoginDay.value_or(""); }
    int32_t DrawCardNum() const { return m_PlayerData.drawCardNum; }
    int32_t ShowInterNum() const { return m_PlayerData.showInterNum; }
    int32_t ShowInterRewardMusicId() const { return m_PlayerData.showInterRewardMusicId; }
    int32_t ShowInterGetRewardNum() const { return m_PlayerData.showInterGetRewardNum; }
    int32_t TotalGameCounts() const { return m_PlayerData.totalGameCounts; }
    std::string Lang() const { return m_PlayerData.Lang.value_or(""); }
    int32_t AutoOpenEvaluation() const { return m_PlayerData.autoOpenEvaluation; }
    const std::vector<PlayerMusicData>& PlayerMusicList() const { return m_PlayerData.musicDatas; }
    const std::vector<int32_t>& LikeMusicIds() const { return m_PlayerData.likeMusicIds; }
    const std::vector<PlayerActorData>& PlayerActorDatas() const { return m_PlayerData.actorDatas; }
    bool OpenVibrate() const { return m_PlayerData.openVibrate == 1; }
    bool OpenSound() const { return m_PlayerData.openSound == 1; }
    bool IsGuide() const { return m_PlayerData.guide == 1; }
    bool FirstLogin() const { return m_PlayerData.firstLogin == 0; }  // no run opened yet
    bool HasComment() const { return m_PlayerData.hasComment == 0; }  // not rated yet

    // ---- currency and counters ----
    void OnAddDiamond(int num);
    void OnAddStarNum(int num);
    void OnChangeTotalNoteNum(int num);
    void OnChangeDrawCardNum();
    void OnChangeShowInterNum(int num);
    void OnChangInterRewardMusicId(int id) { m_PlayerData.showInterRewardMusicId = id; }
    void OnChangeShowInterGetRewardNum(int num) { m_PlayerData.showInterGetRewardNum = num; }
    void OnChangeTotalGameCounts(int num) { m_PlayerData.totalGameCounts = num; }
    void OnChangeCurMusicId(int id) { m_PlayerData.curMusicId = id; }
    void RecordDailyRecommendedId(int id) { m_PlayerData.dailyRecommendedMusicId = id; }
    void OnChangeLastLoginDay(const std::string& text) { m_PlayerData.lastLoginDay = text; }
    void OnChangeAuto() {
        if (m_PlayerData.autoOpenEvaluation < INT32_MAX) ++m_PlayerData.autoOpenEvaluation;
    }
    void OnChangeGuide() { m_PlayerData.guide = 1; }
    void OnChangeFirstLogin() { m_PlayerData.firstLogin = 1; }
    void OnChangeHasComment() { m_PlayerData.hasComment = 1; }

    // ---- settings ----
    void OnChangeVibrateSwitch();
    void OnChangeSoundSwitch();
    void OnChangeLang(const std::string& lang);
    // The language name of a text in any case ("de" is "DE"), or nothing when it names none.
    static std::optional<std::string> CanonicalLang(std::string_view text);
    // A language the command line chose, stored when the save is loaded; empty: the save's own.
    static inline std::string s_StartLang;
    // The mix is heard only while sound is on.
    void ApplySoundSwitch() const;

    // ---- songs ----
    // The song's record, or nothing; valid until the list next changes.
    const PlayerMusicData* GetDataMyID(int musicId) const;
    std::vector<PlayerMusicData> GetLockMusic() const;
    std::vector<PlayerMusicData> GetUnLockMusic() const;
    void AddMusicData(int id, int level, int starLevel, int maxMusicScore, int maxScoreId, int adNum, int lockState,
                      int dailyExperience, int hasSettlement);
    void OnUnlockMusicData(const MusicData& data);
    void OnChangePlayerMusicDataStar(int id, int starNum);
    void OnChangePlayerMusicScore(int id, int scoreNum);
    void OnChangePlayerMusicMaxScoreId(int id, int scoreId);
    void OnDailyExperience(int id);
    void OnRecordPlayerMusicToSettlement(int id);
    void OnAddLikeMusic(int musicId);
    void OnRemoveLikeMusic(int musicId);

    // ---- skins ----
    // Adds a record for every skin of the table that has none. Takes the skin table's rows
    // (anything with id, unlock_type and unlock_num) and keeps their unlock rules.
    void AddAllActorData(const std::vector<SkinUnlockRule>& skins);
    template <typename Row>
        requires(!std::same_as<Row, SkinUnlockRule>)
    void AddAllActorData(const std::vector<Row>& rows) {
        std::vector<SkinUnlockRule> skins;
        skins.reserve(rows.size());
        for (const Row& r : rows) skins.push_back({r.id, r.unlock_type, r.unlock_num});
        AddAllActorData(skins);
    }
    const PlayerActorData* GetPlayerActorData(int id) const;
    void OnUnlockPlayerActorData(int id);
    void OnChangeActorUse(int id);

    // ---- dates ----
    bool Isovertenday() const { return Isovertenday(Tools::Now()); }
    int Getovertenday() const { return Getovertenday(Tools::Now()); }
    bool Isovertenday(DateTime now) const;
    int Getovertenday(DateTime now) const;

    // "dd-MM-yyyy" of a local date, and back (nothing when the text is not such a date).
    static std::string FormatDay(DateTime time);
    static std::optional<std::chrono::local_days> ParseDay(const std::string& text);
    // Whole days from the save's first login day to now.
    int WholeDaysSinceBegin(DateTime now) const;

private:
    void SaveBooking();
    void OnFirstStart();
    void RepairStored();
    void AfterLoad();
    void Reconcile();
    PlayerMusicData* FindMusic(int id);
    int CatalogueLevel(int id) const;

    PlayerData m_PlayerData;
    bool m_HasData = false;
    std::string m_DataStr;
    std::unordered_map<int32_t, SkinUnlockRule> m_SkinRules;
    void RebuildMusicIndex() const;
    // Song id to its first position in musicDatas, for the list it was built from.
    mutable std::unordered_map<int32_t, size_t> m_MusicIndex;
    mutable const PlayerMusicData* m_MusicIndexData = nullptr;
    mutable size_t m_MusicIndexSize = 0;
    SaveFolderLock m_FolderLock;
    SaveBlock m_SaveBlock = SaveBlock::None;
};

}  // namespace dravo
