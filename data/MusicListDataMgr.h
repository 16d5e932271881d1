#pragma once
// Everything the game knows about songs: the catalogue (fetched once from the music service),
// the score of the song being played, the current song, the daily song, the chat room's songs
// and the selection rules of the song list, the settlement screen and the card draws.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "data/MusicData.h"
#include "data/PlayerData.h"
#include "engine/core/Delegate.h"

namespace dravo {

class MusicListDataMgr : public SingletonData<MusicListDataMgr> {
public:
    static constexpr int kChatListSize = 20;
    static constexpr int kListRetries = 3;

    // ---- loading and parsing ----
    // Asks the music service for the catalogue; callBack runs once it has been parsed.
    void LoadJson(engine::Action<> callBack = {});
    void OnInit(const std::string& content);
    void OnGetScoreById(const std::string& content);
    void OnSetLocalMusicTable(std::vector<MusicScore> scoreList);
    void OnSetStar();

    // ---- current song and lookups ----
    void OnChangeCurMusicData(int musicID);
    void OnChangePanelPlayMusicId(int id) { m_ListPanelPlayMusicId = id; }
    const MusicData* GetMusicDataById(int id) const;
    const MusicData* OnGetFirstFreeData() const;
    const MusicScore* GetScoreById(int id) const;
    const MusicScore* OnGetScoreById(int scoreId) const;

    const std::vector<MusicData>& AllMusicDatas() const { return m_AllMusicDatas; }
    // Nothing before a score has been parsed, or when the last one did not parse.
    const std::vector<MusicScore>* CurMusicScoreList() const {
        return m_CurMusicScoreList ? &*m_CurMusicScoreList : nullptr;
    }
    const std::vector<float>& StarRoteList() const { return m_StarRoteList; }
    const MusicData* CurPlayingMusicData() const {
        return _mCurPlayingMusicData ? &*_mCurPlayingMusicData : nullptr;
    }
    int ListPanelPlayMusicId() const { return m_ListPanelPlayMusicId; }
    const MusicData* RecommendedSongs() const { return m_RecommendedSongs ? &*m_RecommendedSongs : nullptr; }
    const std::vector<MusicData>& ChatMusicList() const { return m_ChatMusicList; }
    const std::vector<MusicData>& AdUnlockMusicList() const { return m_AdUnlockMusicList; }
    const std::vector<MusicData>& TypeFourMusicList() const { return m_TypeFourMusicList; }

    // ---- selections ----
    void GetRecommendedSongs();
    void GetRecordSong();
    std::optional<MusicData> GetDeliveryRandomData() const;
    std::vector<MusicData> GetRandomMusicDatas(int dataCount) const;
    std::vector<MusicData> GetRandomSongs_Tow(int count) const;
    static int GetRandomIndex(std::vector<int>& list, int count);
    std::optional<PlayerMusicData> GetNextLockData() const;
    void OnChangeChatMusicList();
    std::vector<MusicData> GetChatMusicList(const MusicData* lastMusic) const;
    MusicData OnGetSingerMusicData(const MusicData& data);
    void OnChangSingeListData(const MusicData& data);
    std::optional<PlayerMusicData> OnGetSettlementNextMusicData(int curMusicId) const;

private:
    void OnMusicListText(const std::string& text);
    void OnMusicListFailure();
    bool IsLocked(int id) const;
    std::vector<PlayerMusicData> Listed(std::vector<PlayerMusicData> records) const;
    bool IsFirstSong(const MusicData& song) const;
    bool IsDailySong(const MusicData& song) const;

    std::vector<MusicData> m_AllMusicDatas;
    std::unordered_map<int32_t, size_t> m_IndexById;  // first catalogue position of each id
    std::optional<std::vector<MusicScore>> m_CurMusicScoreList;
    std::vector<float> m_StarRoteList;
    std::optional<MusicData> _mCurPlayingMusicData;
    int32_t m_ListPanelPlayMusicId = 0;
    std::vector<MusicData> m_AdUnlockMusicList;
    std::vector<MusicData> m_TypeFourMusicList;
    std::optional<MusicData> m_RecommendedSongs;
    std::vector<MusicData> m_ChatMusicList;

    engine::Action<> m_LoadCallBack;
    int m_ListRetryBudget = 0;
};

}  // namespace dravo
