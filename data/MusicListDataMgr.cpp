/*
 * Loads the song catalogue from the music service, holds the score of the current song and chooses
 * songs for lists, recommendations and the next run. LoadJson sends the request; the answer goes
 * through OnMusicListText to OnInit, which fills the catalogue, the id index and the two unlock
 * groups that the selections read. Catalogue order matters, since several selections walk it in
 * order. Lock and settlement state lives in the player's save, so choices that depend on it join
 * save records to catalogue songs by id.
 */
#include "data/MusicListDataMgr.h"

#include <algorithm>

#include "content/BrovikMusicManager.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/media/FileNames.h"

namespace dravo {
namespace {

constexpr int32_t kUnlockTypeFour = 4;  // the third unlock group; it has no member name

PlayerDataMgr& Save() { return *PlayerDataMgr::Instance(); }

// Replaces the first {0} only; a pattern without one comes back unchanged.
std::string Format(const char* pattern, const std::string& value) {
    std::string text = pattern;
    size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- loading and parsing

void MusicListDataMgr::LoadJson(engine::Action<> callBack) {
    // Set before anything can answer: the path without a bridge calls OnMusicListText at once, and
    // that consumes the callback.
    m_LoadCallBack = std::move(callBack);
    m_ListRetryBudget = kListRetries;
    BrovikMusicManager* service = BrovikMusicManager::instance;
    if (!service) {
        // Without the bridge no answer can come; the start goes on with an empty catalogue.
        engine::Log::Error("===getMusicList=== no music service bridge");
        OnMusicListText(std::string());
        return;
    }
    // Both handlers are in place before the request, so an answer given during the getMusicList
    // call is not missed.
    service->onMusicListCallBack = BrovikMusicManager::TextCallback::Bind<&MusicListDataMgr::OnMusicListText>(this);
    service->onMusicListCallBackFailure =
        BrovikMusicManager::FailCallback::Bind<&MusicListDataMgr::OnMusicListFailure>(this);
    service->getMusicList();
    engine::Log::Error("===getMusicList===");
}

// Ends a load whether the text is usable or not: OnInit may reject it, and the stored callback
// still runs.
void MusicListDataMgr::OnMusicListText(const std::string& text) {
    // A failure answered after the list has arrived must not ask again.
    m_ListRetryBudget = 0;
    if (BrovikMusicManager* service = BrovikMusicManager::instance) {
        auto mine = BrovikMusicManager::FailCallback::Bind<&MusicListDataMgr::OnMusicListFailure>(this);
        // Empties the slot only while it holds this object's handler, so a handler set by other
        // code since then survives.
        if (service->onMusicListCallBackFailure == mine) service->onMusicListCallBackFailure = {};
    }
    OnInit(text);
    // Moved out and cleared before the call, so the callback runs once per load and may itself
    // start a new LoadJson without losing the callback it stores.
    engine::Action<> callBack = std::move(m_LoadCallBack);
    m_LoadCallBack = {};
    Tools::Notify(callBack);
}

void MusicListDataMgr::OnMusicListFailure() {
    // Each failure spends one retry, so kListRetries bounds the repeated requests.
    if (m_ListRetryBudget <= 0) return;
    BrovikMusicManager* service = BrovikMusicManager::instance;
    if (!service) return;
    --m_ListRetryBudget;
    service->onMusicListCallBackFailure =
        BrovikMusicManager::FailCallback::Bind<&MusicListDataMgr::OnMusicListFailure>(this);
    service->getMusicList();
}

void MusicListDataMgr::OnInit(const std::string& content) {
    // Parsed into a local first, so an unreadable answer leaves the earlier catalogue, index and
    // groups as they were.
    std::optional<std::vector<MusicData>> songs = ParseMusicDataList(content);
    if (!songs) {
        engine::Log::Error("音乐列表获得失败");
        return;
    }
    m_AllMusicDatas = std::move(*songs);
    // The index holds positions in m_AllMusicDatas, so the two have to be rebuilt together. For a
    // repeated id try_emplace keeps the first position, and lookups then give the earlier song.
    m_IndexById.clear();
    m_IndexById.reserve(m_AllMusicDatas.size());
    for (size_t i = 0; i < m_AllMusicDatas.size(); ++i) m_IndexById.try_emplace(m_AllMusicDatas[i].id, i);
    m_AdUnlockMusicList.clear();
    m_TypeFourMusicList.clear();
    for (const MusicData& m : m_AllMusicDatas) {
        if (m.unlock_type == static_cast<int32_t>(GlobalEnum::MusicType::NeedAdUnLock)) m_AdUnlockMusicList.push_back(m);
        if (m.unlock_type == kUnlockTypeFour) m_TypeFourMusicList.push_back(m);
    }
    engine::Log::Error("===getMusicList===succeed");
}

void MusicListDataMgr::OnGetScoreById(const std::string& content) {
    // Assigned before the check, so a failed parse also drops the previous song's score, unlike
    // OnInit, which keeps the old catalogue.
    m_CurMusicScoreList = ParseMusicScoreList(content);
    if (!m_CurMusicScoreList) {
        // A bad score can be megabytes of anything: the log gets a short, escaped excerpt.
        engine::Log::Error("乐谱解析失败,解析的内存为：" + engine::LogExcerpt(content));
        // No star marks of the previous song stay behind for a song without a score.
        m_StarRoteList.clear();
        return;
    }
    OnSetStar();
}

// Takes records that are already parsed. It ends in OnSetStar like the text path, so the star
// marks follow the score from either source.
void MusicListDataMgr::OnSetLocalMusicTable(std::vector<MusicScore> scoreList) {
    m_CurMusicScoreList = std::move(scoreList);
    OnSetStar();
}

// A mark is the record's zero-based position divided by the record count, not a time: stars at
// positions 2 and 5 of 8 records give 0.25 and 0.625. Marks therefore stay below 1, and an empty
// score never reaches the division.
void MusicListDataMgr::OnSetStar() {
    m_StarRoteList.clear();
    if (!m_CurMusicScoreList) return;
    const std::vector<MusicScore>& list = *m_CurMusicScoreList;
    const int n = static_cast<int>(list.size());
    for (int k = 0; k < n; ++k)
        if (list[k].i == static_cast<int32_t>(GlobalEnum::NotePropType::Star))
            m_StarRoteList.push_back(static_cast<float>(k) / static_cast<float>(n));
}

// ---------------------------------------------------------------- current song and lookups

void MusicListDataMgr::OnChangeCurMusicData(int musicID) {
    GameDataMgr::Instance()->OnStarNumReset();  // the run's stars start again with every song
    // The save and the broadcast come before the lookup, so they happen for an unknown id too.
    // During the broadcast _mCurPlayingMusicData still holds the previous song.
    Save().OnChangeCurMusicId(musicID);
    EventManager::OnChangeGameBeginMusicNameNotify.BroadCastEvent(std::to_string(musicID));
    const MusicData* song = GetMusicDataById(musicID);
    if (song) {
        _mCurPlayingMusicData = *song;
        m_ListPanelPlayMusicId = song->id;
    } else {
        // Only the current song is emptied; m_ListPanelPlayMusicId keeps the last id that was
        // found.
        _mCurPlayingMusicData.reset();
        engine::Log::Error(Format("要查找的musicId：{0}不存在", std::to_string(musicID)));
    }
}

// The pointer leads into m_AllMusicDatas and is good only until OnInit next replaces the
// catalogue.
const MusicData* MusicListDataMgr::GetMusicDataById(int id) const {
    auto it = m_IndexById.find(id);
    return it == m_IndexById.end() ? nullptr : &m_AllMusicDatas[it->second];
}

const MusicData* MusicListDataMgr::OnGetFirstFreeData() const {
    return m_AllMusicDatas.empty() ? nullptr : &m_AllMusicDatas.front();
}

const MusicScore* MusicListDataMgr::OnGetScoreById(int scoreId) const {
    if (!m_CurMusicScoreList) return nullptr;
    for (const MusicScore& s : *m_CurMusicScoreList)
        if (s.id == scoreId) return &s;
    return nullptr;
}

const MusicScore* MusicListDataMgr::GetScoreById(int id) const {
    const MusicScore* s = OnGetScoreById(id);
    if (!s) engine::Log::Error(Format("要查找的乐谱d：{0}不存在", std::to_string(id)));
    return s;
}

// ---------------------------------------------------------------- selections

std::vector<PlayerMusicData> MusicListDataMgr::Listed(std::vector<PlayerMusicData> records) const {
    // The save keeps the records of songs the catalogue does not list now; they are not offered.
    std::erase_if(records, [&](const PlayerMusicData& r) { return !GetMusicDataById(r.id); });
    return records;
}

// A song counts as locked only with a save record whose lockState is 0; a song without a record
// gives false.
bool MusicListDataMgr::IsLocked(int id) const {
    const PlayerMusicData* record = Save().GetDataMyID(id);
    return record && record->lockState == 0;
}

bool MusicListDataMgr::IsFirstSong(const MusicData& song) const {
    return !m_AllMusicDatas.empty() && m_AllMusicDatas.front().id == song.id;
}

bool MusicListDataMgr::IsDailySong(const MusicData& song) const {
    return song.id == Save().DailyRecommendedMusicId();
}

// Draws an index below count that is not yet in list and adds it, drawing again on a repeat. The
// first check is what lets the loop end: with count 3 and list {0, 2} only 1 can come out, and
// with three entries the result is -1. Callers start with an empty list and keep count the same
// between calls.
int MusicListDataMgr::GetRandomIndex(std::vector<int>& list, int count) {
    if (count <= 0 || static_cast<int>(list.size()) >= count) return -1;
    int index = Tools::SysRandom(0, count);
    while (std::find(list.begin(), list.end(), index) != list.end()) index = Tools::SysRandom(0, count);
    list.push_back(index);
    return index;
}

// Draws among the locked songs the catalogue lists: from the hot ones if there are any, else from
// unlock type 4, else from all of them. The groups are not mixed, so a single hot song among ten
// locked ones is picked every time. With nothing locked the draw covers the whole catalogue, and
// only an empty catalogue gives nothing.
std::optional<MusicData> MusicListDataMgr::GetDeliveryRandomData() const {
    std::vector<const MusicData*> all, hot, typeFour;
    for (const PlayerMusicData& record : Save().PlayerMusicList()) {
        if (record.lockState != 0) continue;
        const MusicData* song = GetMusicDataById(record.id);
        if (!song) continue;
        all.push_back(song);
        if (song->tag == static_cast<int32_t>(GlobalEnum::MusicTag::Hot)) hot.push_back(song);
        if (song->unlock_type == kUnlockTypeFour) typeFour.push_back(song);
    }
    const std::vector<const MusicData*>* from = !hot.empty() ? &hot : !typeFour.empty() ? &typeFour : &all;
    if (!from->empty()) return *(*from)[Tools::SysRandom(0, static_cast<int>(from->size()))];
    if (m_AllMusicDatas.empty()) return std::nullopt;
    return m_AllMusicDatas[Tools::SysRandom(0, static_cast<int>(m_AllMusicDatas.size()))];
}

void MusicListDataMgr::GetRecommendedSongs() {
    m_RecommendedSongs = GetDeliveryRandomData();
    // 0 is recorded when there was no song to draw.
    Save().RecordDailyRecommendedId(m_RecommendedSongs ? m_RecommendedSongs->id : 0);
}

// Takes the song from the id in the save instead of drawing one. If the catalogue lacks that id, a
// song is drawn for m_RecommendedSongs, but the save is not changed.
void MusicListDataMgr::GetRecordSong() {
    if (const MusicData* song = GetMusicDataById(Save().DailyRecommendedMusicId()))
        m_RecommendedSongs = *song;
    else
        m_RecommendedSongs = GetDeliveryRandomData();
}

// Gives different catalogue positions in random order, and fewer than asked when the catalogue is
// smaller: 5 out of 3 songs gives all 3.
std::vector<MusicData> MusicListDataMgr::GetRandomMusicDatas(int dataCount) const {
    std::vector<MusicData> out;
    std::vector<int> indices;
    const int size = static_cast<int>(m_AllMusicDatas.size());
    for (int n = 0; n < dataCount; ++n) {
        int i = GetRandomIndex(indices, size);
        if (i < 0) break;
        out.push_back(m_AllMusicDatas[i]);
    }
    return out;
}

// Gathers candidates in stages and goes on to the next only while there are fewer than count:
// type-four songs without a save record, ad-unlock songs without one, then songs that have one.
// The draw covers the whole pool: with count 3, two songs from the first stage and ten from the
// second, it is among all twelve, with no preference for the first two.
std::vector<MusicData> MusicListDataMgr::GetRandomSongs_Tow(int count) const {
    const PlayerDataMgr& save = Save();
    std::vector<const MusicData*> candidates;
    for (const MusicData& m : m_TypeFourMusicList)
        if (!save.GetDataMyID(m.id)) candidates.push_back(&m);
    if (static_cast<int>(candidates.size()) < count)
        for (const MusicData& m : m_AdUnlockMusicList)
            if (!save.GetDataMyID(m.id)) candidates.push_back(&m);
    if (static_cast<int>(candidates.size()) < count)
        for (const MusicData& m : m_AllMusicDatas)
            if (save.GetDataMyID(m.id)) candidates.push_back(&m);

    std::vector<MusicData> out;
    std::vector<int> indices;
    for (int n = 0; n < count; ++n) {
        int i = GetRandomIndex(indices, static_cast<int>(candidates.size()));
        if (i < 0) break;
        out.push_back(*candidates[i]);
    }
    return out;
}

// Gives the next locked song after the current one in catalogue order. If none follows, it falls
// back to the first record of the locked list: with catalogue 1, 2, 3, 4, current song 3 and only
// 2 locked, the result is 2. When nothing is locked, a random unlocked song is given, which may be
// the current one.
std::optional<PlayerMusicData> MusicListDataMgr::GetNextLockData() const {
    const PlayerDataMgr& save = Save();
    std::vector<PlayerMusicData> locked = Listed(save.GetLockMusic());
    if (locked.empty()) {
        std::vector<PlayerMusicData> unlocked = Listed(save.GetUnLockMusic());
        if (unlocked.empty()) return std::nullopt;
        return unlocked[Tools::SysRandom(0, static_cast<int>(unlocked.size()))];
    }
    auto cur = std::find_if(m_AllMusicDatas.begin(), m_AllMusicDatas.end(),
                            [&](const MusicData& m) { return m.id == save.CurMusicId(); });
    // A current song the catalogue does not know: every song counts as after it.
    auto from = cur == m_AllMusicDatas.end() ? m_AllMusicDatas.begin() : cur + 1;
    for (auto it = from; it != m_AllMusicDatas.end(); ++it)
        for (const PlayerMusicData& record : locked)
            if (record.id == it->id) return record;
    return locked.front();
}

void MusicListDataMgr::OnChangeChatMusicList() {
    std::optional<MusicData> last;
    // The last song of the present list tells GetChatMusicList where to start, so repeated calls
    // move on through the catalogue once nothing is locked.
    if (!m_ChatMusicList.empty()) last = m_ChatMusicList.back();
    m_ChatMusicList = GetChatMusicList(last ? &*last : nullptr);
}

// Builds a list of at most kChatListSize songs with no singer twice. While listed songs are locked
// they go first, the catalogue fills the remaining places and lastMusic has no effect. Otherwise
// the walk starts at lastMusic itself, or at the first song when it is null or unknown.
std::vector<MusicData> MusicListDataMgr::GetChatMusicList(const MusicData* lastMusic) const {
    std::vector<MusicData> list;
    // True once the list is full.
    auto offer = [&](const MusicData& song) {
        if (IsDailySong(song) && IsFirstSong(song)) return false;
        for (const MusicData& have : list)
            if (have.singer == song.singer) return false;
        list.push_back(song);
        return static_cast<int>(list.size()) >= kChatListSize;
    };

    std::vector<PlayerMusicData> locked = Listed(Save().GetLockMusic());
    if (!locked.empty()) {
        for (const PlayerMusicData& record : locked)
            if (const MusicData* song = GetMusicDataById(record.id))
                if (offer(*song)) return list;
        // Songs taken above are offered again here, but their singer is already in the list, so
        // they are turned down.
        for (const MusicData& song : m_AllMusicDatas)
            if (offer(song)) return list;
        return list;
    }

    size_t start = 0;
    if (lastMusic) {
        auto at = std::find_if(m_AllMusicDatas.begin(), m_AllMusicDatas.end(),
                               [&](const MusicData& m) { return m.id == lastMusic->id; });
        if (at != m_AllMusicDatas.end()) start = static_cast<size_t>(at - m_AllMusicDatas.begin());
    }
    for (size_t i = start; i < m_AllMusicDatas.size(); ++i)
        if (offer(m_AllMusicDatas[i])) return list;
    // The test counts the songs from start to the end, not those accepted. start is 0 or a found
    // position, so the unsigned subtraction cannot wrap.
    if (m_AllMusicDatas.size() - start < static_cast<size_t>(kChatListSize))
        for (const MusicData& song : m_AllMusicDatas)
            if (offer(song)) return list;
    return list;
}

// Swaps an unlocked song for another by the same singer; a locked one comes back unchanged. The
// singer's locked songs are preferred, leaving out the first and the daily song, and without such
// songs all of the singer's songs serve.
MusicData MusicListDataMgr::OnGetSingerMusicData(const MusicData& data) {
    if (IsLocked(data.id)) return data;
    std::vector<const MusicData*> same, candidates;
    for (const MusicData& m : m_AllMusicDatas) {
        if (m.singer != data.singer) continue;
        same.push_back(&m);
        if (IsLocked(m.id) && !IsFirstSong(m) && !IsDailySong(m)) candidates.push_back(&m);
    }
    const std::vector<const MusicData*>& from = candidates.empty() ? same : candidates;
    if (from.empty()) return data;
    auto at = std::find_if(from.begin(), from.end(), [&](const MusicData* m) { return m->id == data.id; });
    // Takes the song after data and wraps to the front: among 5, 8, 9, data 8 gives 9 and data 9
    // gives 5. data is not locked here, so it is never in candidates, and from that list the pick
    // is the first.
    MusicData chosen = (at == from.end() || at + 1 == from.end()) ? *from.front() : **(at + 1);
    OnChangSingeListData(chosen);
    return chosen;
}

// Overwrites the first entry of that singer in place, so the list keeps its length and order. One
// match is enough, as GetChatMusicList admits a singer once; without a match nothing changes.
void MusicListDataMgr::OnChangSingeListData(const MusicData& data) {
    for (MusicData& entry : m_ChatMusicList)
        if (entry.singer == data.singer) {
            entry = data;
            return;
        }
}

// Tries three stages: the first catalogue song with hasSettlement 0 that is unlocked or the daily
// song, then the first locked song, then a random record. Only the last stage leaves out
// curMusicId, so the current song drops out of the first one only when its hasSettlement is no
// longer 0.
std::optional<PlayerMusicData> MusicListDataMgr::OnGetSettlementNextMusicData(int curMusicId) const {
    const PlayerDataMgr& save = Save();
    for (const MusicData& song : m_AllMusicDatas) {
        const PlayerMusicData* record = save.GetDataMyID(song.id);
        if (record && record->hasSettlement == 0 && (record->lockState == 1 || IsDailySong(song))) return *record;
    }
    for (const MusicData& song : m_AllMusicDatas) {
        const PlayerMusicData* record = save.GetDataMyID(song.id);
        if (record && record->lockState == 0) return *record;
    }
    std::vector<PlayerMusicData> rest;
    for (const PlayerMusicData& record : save.PlayerMusicList())
        if (record.id != curMusicId && GetMusicDataById(record.id)) rest.push_back(record);
    if (rest.empty()) {
        // A save of one song: it is the only song to offer again.
        if (const PlayerMusicData* record = save.GetDataMyID(curMusicId)) return *record;
        return std::nullopt;
    }
    return rest[Tools::SysRandom(0, static_cast<int>(rest.size()))];
}

}  // namespace dravo
