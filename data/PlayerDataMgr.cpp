#include "data/PlayerDataMgr.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "audio/MusicAudioMgr.h"
#include "engine/audio/AudioMixer.h"
#include "core/AppPaths.h"
#include "core/GameConfig.h"
#include "core/PathConfig.h"
#include "core/GlobalEnum.h"
#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/MusicListDataMgr.h"
#include "data/SaveFile.h"
#include "engine/log/Log.h"
#include "engine/text/FontLibrary.h"

namespace dravo {
namespace {

const std::vector<MusicData>& Catalogue() { return MusicListDataMgr::Instance()->AllMusicDatas(); }

const MusicData* CatalogueSong(int id) { return MusicListDataMgr::Instance()->GetMusicDataById(id); }

void PauseSongLoop(const std::string& clipName) {
    if (MusicAudioMgr* audio = MusicAudioMgr::Instance()) audio->PauceLoop(clipName);
}

void ResumeSongLoop(const std::string& clipName) {
    if (MusicAudioMgr* audio = MusicAudioMgr::Instance()) audio->ResumeLoop(clipName);
}

}  // namespace

std::string PlayerDataMgr::SavePath() { return AppPaths::DataFolder() + PathConfig::DATAFILENAME; }

// ---------------------------------------------------------------- loading and saving

void PlayerDataMgr::OnInit() {
    m_SaveBlock = SaveBlock::None;
    const std::string folder = AppPaths::DataFolder();
    switch (m_FolderLock.Take(folder)) {
        case SaveFolderLock::State::Held: break;
        case SaveFolderLock::State::HeldElsewhere:
            m_SaveBlock = SaveBlock::FolderInUse;
            engine::Log::Error("The data folder " + folder +
                               " is in use by another Dravo; this game runs without saving");
            break;
        case SaveFolderLock::State::Unavailable:
            // A folder that cannot be locked (a file system without locks) is still saved to.
            engine::Log::Warning("The data folder " + folder + " could not be locked: " + std::strerror(errno));
            break;
    }
    SaveFile file(SavePath());
    auto holdsRecord = [](std::string_view text) {
        std::string problem;
        if (ParsePlayerData(text, &problem)) return true;
        engine::Log::Error("The save text is damaged: " + problem);
        return false;
    };
    SaveFile::Loaded loaded = file.Read(holdsRecord, m_SaveBlock == SaveBlock::FolderInUse);
    if (loaded.unreadable && m_SaveBlock == SaveBlock::None) m_SaveBlock = SaveBlock::SaveUnreadable;
    m_DataStr = std::move(loaded.text);
    std::optional<PlayerData> stored = m_DataStr.empty() ? std::nullopt : ParsePlayerData(m_DataStr);
    m_HasData = true;
    if (!stored) {
        m_DataStr.clear();
        engine::Log::Error("本地没有数据，玩家第一次进游戏，创建初始数据。");
        OnFirstStart();
        AfterLoad();
        return;
    }
    m_PlayerData = std::move(*stored);
    RepairStored();
    Reconcile();
    engine::Log::Error("===m_PlayerData===succeed");
    AfterLoad();
}

std::optional<std::string> PlayerDataMgr::CanonicalLang(std::string_view text) {
    // The longest name is three letters; anything longer is no language.
    if (text.empty() || text.size() > 3) return std::nullopt;
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!LangTypeFromString(upper)) return std::nullopt;
    return upper;
}

void PlayerDataMgr::AfterLoad() {
    engine::FontLibrary::SetInterfaceLanguage(Lang());
    // The command line's language is chosen as the language list would: stored, and heard by the texts.
    if (!s_StartLang.empty() && s_StartLang != Lang()) OnChangeLang(s_StartLang);
    ApplySoundSwitch();
}

void PlayerDataMgr::ApplySoundSwitch() const {
    // Sound off silences everything the game plays (songs, previews, effects) at once, whichever
    // screen started it; the sources keep their places, so turning it on carries on where they are.
    engine::AudioMixer::Instance().SetMasterVolume(m_PlayerData.openSound == 1 ? 1.0f : 0.0f);
}

int PlayerDataMgr::SavingOffTextId() const {
    switch (m_SaveBlock) {
        case SaveBlock::FolderInUse: return kLangSaveFolderInUse;
        case SaveBlock::SaveUnreadable: return kLangSaveUnreadable;
        case SaveBlock::None: break;
    }
    return 0;
}

void PlayerDataMgr::OnFirstStart() {
    m_PlayerData = PlayerData{};
    m_PlayerData.openSound = 1;
    m_PlayerData.curActorId = DefaultActorId;
    m_PlayerData.actorIdArray = {DefaultActorId};
    m_PlayerData.lastLoginDay = std::string();
    m_PlayerData.beginLoginDay = FormatDay(Tools::Now());
    m_PlayerData.Lang = std::string("EN");

    const std::vector<MusicData>& songs = Catalogue();
    auto firstFree = std::find_if(songs.begin(), songs.end(), [](const MusicData& m) {
        return m.unlock_type == static_cast<int32_t>(GlobalEnum::MusicType::Free);
    });
    // Without a free song the first song is opened, so the first run has something to play.
    int32_t freeId = 0;
    if (firstFree != songs.end()) {
        freeId = firstFree->id;
    } else if (!songs.empty()) {
        freeId = songs.front().id;
        engine::Log::Warning("The catalogue has no free song; song " + std::to_string(freeId) + " is opened instead");
    }
    m_PlayerData.curMusicId = freeId;
    // One record per song, as AddMusicData makes them one by one (a repeated id replaces its
    // record), sorted by level once at the end rather than after every record.
    auto& list = m_PlayerData.musicDatas;
    list.reserve(songs.size());
    std::unordered_map<int32_t, size_t> at;
    at.reserve(songs.size());
    for (const MusicData& m : songs) {
        bool open = m.unlock_type == static_cast<int32_t>(GlobalEnum::MusicType::Free) ||
                    (firstFree == songs.end() && m.id == freeId);
        PlayerMusicData record;
        record.id = m.id;
        record.level = m.level;
        record.lockState = open ? 1 : 0;
        auto [slot, fresh] = at.try_emplace(m.id, list.size());
        if (fresh)
            list.push_back(record);
        else
            list[slot->second] = record;
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const PlayerMusicData& a, const PlayerMusicData& b) { return a.level < b.level; });
}

void PlayerDataMgr::RepairStored() {
    // Values of the right type outside their range are mended here; the save stays good and is
    // written with the mended value next time.
    PlayerData& d = m_PlayerData;
    auto clamp = [](int32_t& value, int32_t lo, int32_t hi, const char* name) {
        if (value >= lo && value <= hi) return;
        int32_t was = value;
        value = std::clamp(value, lo, hi);
        engine::Log::Warning(std::string("The save's ") + name + " " + std::to_string(was) + " is out of range; set to " +
                             std::to_string(value));
    };
    clamp(d.totalNoteNum, 0, GameConfig::MaxTotalNoteNum, "totalNoteNum");
    clamp(d.drawCardNum, 0, 3, "drawCardNum");
    // The language is read in any case ("jp" is JP); a missing, empty or unknown one becomes EN.
    if (!d.Lang || !LangTypeFromString(*d.Lang)) {
        if (std::optional<std::string> known = d.Lang ? CanonicalLang(*d.Lang) : std::nullopt) {
            d.Lang = *known;
        } else {
            const std::string was = d.Lang ? d.Lang->substr(0, 32) + (d.Lang->size() > 32 ? "..." : "") : "(none)";
            engine::Log::Warning("The save's language \"" + was + "\" is unknown; set to EN");
            d.Lang = std::string("EN");
        }
    }
}

void PlayerDataMgr::Reconcile() {
    const std::vector<MusicData>& songs = Catalogue();
    // An empty catalogue means the service did not answer, not that every song left: changing
    // nothing keeps the liked songs and the reward song.
    if (songs.empty()) return;
    PlayerData& d = m_PlayerData;
    if (!CatalogueSong(d.curMusicId)) d.curMusicId = songs.front().id;
    if (!CatalogueSong(d.showInterRewardMusicId)) d.showInterRewardMusicId = 0;
    // Liked songs the catalogue does not list now stay liked: a song missing from one answer
    // of the service is liked again when it comes back. Every reader looks the song up first.

    std::unordered_map<int32_t, size_t> have;
    have.reserve(d.musicDatas.size());
    for (size_t i = 0; i < d.musicDatas.size(); ++i) have.try_emplace(d.musicDatas[i].id, i);

    std::vector<PlayerMusicData> list;
    list.reserve(songs.size());
    std::unordered_set<int32_t> placed;
    placed.reserve(songs.size());
    bool added = false;
    for (const MusicData& m : songs) {
        if (!placed.insert(m.id).second) continue;  // a repeated id gets one record
        if (auto it = have.find(m.id); it != have.end()) {
            list.push_back(d.musicDatas[it->second]);
            continue;
        }
        PlayerMusicData fresh;
        fresh.id = m.id;
        fresh.level = m.level;
        fresh.lockState = m.unlock_type == static_cast<int32_t>(GlobalEnum::MusicType::Free) ? 1 : 0;
        list.push_back(fresh);
        added = true;
    }
    if (!added) return;
    // Records of songs the catalogue does not list now keep their progress (stars, best score, an
    // unlock bought with an advert), after the listed ones, for the day the song comes back.
    for (const PlayerMusicData& record : d.musicDatas)
        if (!placed.contains(record.id) && placed.insert(record.id).second) list.push_back(record);
    d.musicDatas = std::move(list);
}

void PlayerDataMgr::SaveData() {
    if (!m_HasData) return;
    if (m_SaveBlock != SaveBlock::None) {
        engine::Log::Warning("This game runs without saving; nothing was written");
        return;
    }
    m_PlayerData.lastLoginDay = FormatDay(Tools::Now());
    std::string text = SerializePlayerData(m_PlayerData);
    if (text != m_DataStr) {
        SaveFile file(SavePath());
        // Only a text that reached the disk counts as saved; a failed write is tried again next time.
        if (file.Write(text)) m_DataStr = std::move(text);
    }
    engine::Log::Error("PlayerDataMgr====SaveData====End");
}

// ---------------------------------------------------------------- currency and counters

namespace {
// Counters read from the file may already sit at the edge of their range.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}
}  // namespace

void PlayerDataMgr::OnAddDiamond(int num) {
    m_PlayerData.diamond = SaturatingAdd(m_PlayerData.diamond, num);
    EventManager::OnChangeDiamondNotify.BroadCastEvent();
}

void PlayerDataMgr::OnAddStarNum(int num) {
    m_PlayerData.starNum = SaturatingAdd(m_PlayerData.starNum, num);
    EventManager::OnChangeStarNumNotify.BroadCastEvent();
}

void PlayerDataMgr::OnChangeTotalNoteNum(int num) {
    int64_t total = static_cast<int64_t>(m_PlayerData.totalNoteNum) + num;
    m_PlayerData.totalNoteNum = static_cast<int32_t>(std::clamp<int64_t>(total, 0, GameConfig::MaxTotalNoteNum));
    EventManager::OnChangeScoreNumNotity.BroadCastEvent();
}

void PlayerDataMgr::OnChangeDrawCardNum() {
    if (m_PlayerData.drawCardNum > 2) m_PlayerData.drawCardNum = 0;
    ++m_PlayerData.drawCardNum;
    SaveBooking();
}

void PlayerDataMgr::SaveBooking() {
    // A booking the player earned (a settlement, an unlock, a skin, a card draw) reaches the disk
    // at once, so a crash or a killed window later loses nothing of it.
    SaveData();
}

void PlayerDataMgr::OnChangeShowInterNum(int num) { m_PlayerData.showInterNum = num < 4 ? num : 1; }

// ---------------------------------------------------------------- settings

void PlayerDataMgr::OnChangeVibrateSwitch() { m_PlayerData.openVibrate = m_PlayerData.openVibrate == 1 ? 0 : 1; }

void PlayerDataMgr::OnChangeSoundSwitch() {
    std::string clip = std::to_string(m_PlayerData.curMusicId);
    if (m_PlayerData.openSound == 1)
        PauseSongLoop(clip);
    else
        ResumeSongLoop(clip);
    m_PlayerData.openSound = m_PlayerData.openSound == 1 ? 0 : 1;
    ApplySoundSwitch();
}

void PlayerDataMgr::OnChangeLang(const std::string& lang) {
    m_PlayerData.Lang = lang;
    // Texts that keep their own font fall back to this language's font, in its letter forms.
    engine::FontLibrary::SetInterfaceLanguage(lang);
    EventManager::OnChangeLanguageNotify.BroadCastEvent();
}

// ---------------------------------------------------------------- songs

const PlayerMusicData* PlayerDataMgr::GetDataMyID(int musicId) const {
    // The list can be changed from outside (it is a public field), so a position from the index
    // is only taken when the record there has the id; anything else falls back to the walk.
    const auto& list = m_PlayerData.musicDatas;
    if (m_MusicIndexData != list.data() || m_MusicIndexSize != list.size()) RebuildMusicIndex();
    if (auto it = m_MusicIndex.find(musicId);
        it != m_MusicIndex.end() && it->second < list.size() && list[it->second].id == musicId)
        return &list[it->second];
    for (const PlayerMusicData& m : list)
        if (m.id == musicId) {
            RebuildMusicIndex();
            return &m;
        }
    return nullptr;
}

void PlayerDataMgr::RebuildMusicIndex() const {
    const auto& list = m_PlayerData.musicDatas;
    m_MusicIndex.clear();
    m_MusicIndex.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) m_MusicIndex.try_emplace(list[i].id, i);
    m_MusicIndexData = list.data();
    m_MusicIndexSize = list.size();
}

PlayerMusicData* PlayerDataMgr::FindMusic(int id) { return const_cast<PlayerMusicData*>(GetDataMyID(id)); }

std::vector<PlayerMusicData> PlayerDataMgr::GetLockMusic() const {
    std::vector<PlayerMusicData> out;
    for (const PlayerMusicData& m : m_PlayerData.musicDatas)
        if (m.lockState == 0) out.push_back(m);
    return out;
}

std::vector<PlayerMusicData> PlayerDataMgr::GetUnLockMusic() const {
    std::vector<PlayerMusicData> out;
    for (const PlayerMusicData& m : m_PlayerData.musicDatas)
        if (m.lockState == 1) out.push_back(m);
    return out;
}

void PlayerDataMgr::AddMusicData(int id, int level, int starLevel, int maxMusicScore, int maxScoreId, int adNum,
                                 int lockState, int dailyExperience, int hasSettlement) {
    PlayerMusicData m;
    m.id = id;
    m.level = level;
    m.musicStarLevel = starLevel;
    m.bestScoreNum = maxMusicScore;
    m.maxScoreId = maxScoreId;
    m.ad_num = adNum;
    m.lockState = lockState;
    m.dailyExperience = dailyExperience;
    m.hasSettlement = hasSettlement;
    if (PlayerMusicData* have = FindMusic(id)) {
        *have = m;
        return;
    }
    auto& list = m_PlayerData.musicDatas;
    auto byLevel = [](const PlayerMusicData& a, const PlayerMusicData& b) { return a.level < b.level; };
    // In a list already in level order the record goes after the equal levels, where a stable
    // sort would put it; any other list is sorted once.
    if (std::is_sorted(list.begin(), list.end(), byLevel)) {
        list.insert(std::upper_bound(list.begin(), list.end(), m, byLevel), m);
        m_MusicIndexData = nullptr;
        return;
    }
    list.push_back(m);
    std::stable_sort(list.begin(), list.end(), byLevel);
    m_MusicIndexData = nullptr;
}

int PlayerDataMgr::CatalogueLevel(int id) const {
    const MusicData* song = CatalogueSong(id);
    return song ? song->level : 0;
}

void PlayerDataMgr::OnUnlockMusicData(const MusicData& data) {
    // A song the player already has keeps its record as it is: rebuilding it would drop its stars,
    // best score and furthest record, and would lock again a song won in a card draw.
    if (GetDataMyID(data.id)) return;
    AddMusicData(data.id, data.level, 0, 0, 0, 0, 0, 0, 0);
    SaveBooking();
}

void PlayerDataMgr::OnChangePlayerMusicDataStar(int id, int starNum) {
    if (PlayerMusicData* m = FindMusic(id)) {
        int had = m->musicStarLevel;
        m->musicStarLevel = std::max(had, starNum);
        if (starNum > had) OnAddStarNum(starNum - had);
        return;
    }
    AddMusicData(id, CatalogueLevel(id), starNum, 0, 0, 0, 0, 0, 0);
    if (starNum > 0) OnAddStarNum(starNum);
}

void PlayerDataMgr::OnChangePlayerMusicScore(int id, int scoreNum) {
    if (PlayerMusicData* m = FindMusic(id)) {
        m->bestScoreNum = std::max(m->bestScoreNum, scoreNum);
        return;
    }
    AddMusicData(id, CatalogueLevel(id), 0, scoreNum, 0, 0, 0, 0, 0);
}

void PlayerDataMgr::OnChangePlayerMusicMaxScoreId(int id, int scoreId) {
    if (PlayerMusicData* m = FindMusic(id)) {
        m->maxScoreId = std::max(m->maxScoreId, scoreId);
        return;
    }
    AddMusicData(id, CatalogueLevel(id), 0, 0, scoreId, 0, 0, 0, 0);
}

void PlayerDataMgr::OnDailyExperience(int id) {
    if (PlayerMusicData* m = FindMusic(id)) {
        m->dailyExperience = 1;
        m->hasSettlement = 0;
        return;
    }
    AddMusicData(id, CatalogueLevel(id), 0, 0, 0, 0, 0, 1, 0);
}

void PlayerDataMgr::OnRecordPlayerMusicToSettlement(int id) {
    if (PlayerMusicData* m = FindMusic(id)) m->hasSettlement = 1;
}

void PlayerDataMgr::OnAddLikeMusic(int musicId) {
    auto& likes = m_PlayerData.likeMusicIds;
    if (std::find(likes.begin(), likes.end(), musicId) == likes.end()) likes.push_back(musicId);
}

void PlayerDataMgr::OnRemoveLikeMusic(int musicId) { std::erase(m_PlayerData.likeMusicIds, musicId); }

// ---------------------------------------------------------------- skins

void PlayerDataMgr::AddAllActorData(const std::vector<SkinUnlockRule>& skins) {
    for (const SkinUnlockRule& skin : skins) {
        m_SkinRules.insert_or_assign(skin.id, skin);
        if (GetPlayerActorData(skin.id)) continue;
        PlayerActorData a;
        a.id = skin.id;
        a.used = skin.id == m_PlayerData.curActorId;
        a.ad_num = 0;
        m_PlayerData.actorDatas.push_back(a);
    }
}

const PlayerActorData* PlayerDataMgr::GetPlayerActorData(int id) const {
    for (const PlayerActorData& a : m_PlayerData.actorDatas)
        if (a.id == id) return &a;
    return nullptr;
}

void PlayerDataMgr::OnUnlockPlayerActorData(int id) {
    auto rule = m_SkinRules.find(id);
    PlayerActorData* record = const_cast<PlayerActorData*>(GetPlayerActorData(id));
    if (!record || rule == m_SkinRules.end()) {
        engine::Log::Error("角色表数据有问题，没有全部存在玩家身上");
        return;
    }
    ++record->ad_num;
    if (rule->second.unlock_type == static_cast<int32_t>(GlobalEnum::ActorUnlockType::Diamond)) {
        record->used = true;
        OnChangeActorUse(id);
        return;
    }
    record->used = record->ad_num >= rule->second.unlock_num;
    if (record->ad_num < rule->second.unlock_num) {
        SaveBooking();
        EventManager::UnlockActor.BroadCastEvent(id);
        return;
    }
    OnChangeActorUse(id);
}

void PlayerDataMgr::OnChangeActorUse(int id) {
    for (PlayerActorData& a : m_PlayerData.actorDatas) a.used = a.id == id;
    m_PlayerData.curActorId = id;
    SaveBooking();
    EventManager::UnlockActor.BroadCastEvent(id);
}

// ---------------------------------------------------------------- dates

std::string PlayerDataMgr::FormatDay(DateTime time) {
    using namespace std::chrono;
    year_month_day ymd{floor<days>(time)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    return text;
}

std::optional<std::chrono::local_days> PlayerDataMgr::ParseDay(const std::string& text) {
    using namespace std::chrono;
    auto digits = [&](size_t from, size_t count, int& out) {
        out = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int d = 0, m = 0, y = 0;
    if (text.size() != 10 || text[2] != '-' || text[5] != '-' || !digits(0, 2, d) || !digits(3, 2, m) ||
        !digits(6, 4, y))
        return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return local_days{ymd};
}

int PlayerDataMgr::WholeDaysSinceBegin(DateTime now) const {
    using namespace std::chrono;
    std::optional<local_days> begin = ParseDay(BeginLoginDay());
    // A first day that cannot be read counts as long past: the first-days offers are over.
    if (!begin) return kFreeDays;
    return static_cast<int>(floor<days>(now - DateTime(*begin)).count());
}

bool PlayerDataMgr::Isovertenday(DateTime now) const { return WholeDaysSinceBegin(now) < kFreeDays; }

int PlayerDataMgr::Getovertenday(DateTime now) const {
    return std::clamp(kFreeDays - WholeDaysSinceBegin(now), 0, kFreeDays);
}

}  // namespace dravo
