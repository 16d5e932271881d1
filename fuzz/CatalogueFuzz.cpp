// The song catalogue as the music service sends it: read, a first start over it, and the
// selections the menus make from it.
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "core/AppPaths.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"

using namespace dravo;

namespace {

bool Listed(int id) { return MusicListDataMgr::Instance()->GetMusicDataById(id) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    AppPaths::SetDataFolder(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    // Parsing must be repeatable: the same text has to give the same number of songs again. Text
    // the parser refuses is not dropped; it still goes to OnInit below.
    if (std::optional<std::vector<MusicData>> songs = ParseMusicDataList(text))
        fuzz::Check(ParseMusicDataList(text)->size() == songs->size(), "the catalogue reads differently twice");

    // Clearing the data folder before the managers start makes each input a first start, with no
    // save left by the one before.
    fuzz::ClearFolder(AppPaths::DataFolder());
    fuzz::ResetGame();
    MusicListDataMgr& list = *MusicListDataMgr::Instance();
    PlayerDataMgr& save = *PlayerDataMgr::Instance();
    // The catalogue has to be loaded before the player data, which picks its current song from it.
    // With an empty catalogue there is nothing to pick, so the check below lets any id pass.
    list.OnInit(text);
    save.OnInit();
    const std::vector<MusicData>& all = list.AllMusicDatas();
    fuzz::Check(all.empty() || Listed(save.CurMusicId()), "the first start chose a song the catalogue lacks");

    list.GetRecommendedSongs();
    if (const MusicData* daily = list.RecommendedSongs()) fuzz::Check(Listed(daily->id), "a daily song not listed");
    list.GetRecordSong();
    for (const MusicData& m : list.GetRandomMusicDatas(3)) fuzz::Check(Listed(m.id), "a random song not listed");
    for (const MusicData& m : list.GetRandomSongs_Tow(2)) fuzz::Check(Listed(m.id), "a card song not listed");
    list.GetNextLockData();
    // Called twice so that the second change starts from the list the first one left.
    list.OnChangeChatMusicList();
    list.OnChangeChatMusicList();
    fuzz::Check(list.ChatMusicList().size() <= MusicListDataMgr::kChatListSize, "the chat list is too long");
    if (!list.ChatMusicList().empty()) list.OnGetSingerMusicData(list.ChatMusicList().front());
    // The break ends the loop after one song, so this runs the steps for the first song and does
    // nothing for an empty catalogue.
    for (const MusicData& m : all) {
        list.OnChangeCurMusicData(m.id);
        save.OnUnlockMusicData(m);
        list.OnGetSettlementNextMusicData(m.id);
        break;
    }
    save.SaveData();
    fuzz::ResetGame();
    return 0;
}
