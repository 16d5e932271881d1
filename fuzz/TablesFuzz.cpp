// The packaged tables: every table reader takes the same text (a table's seed is read by its own
// reader and taken as damage by the others), then the lookups the game makes in them.
#include "FuzzSupport.h"
#include "FuzzWorld.h"
#include "core/AppPaths.h"
#include "data/ActorDataMgr.h"
#include "data/ChatDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/LanguageDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"

using namespace dravo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    // Every input empties this folder, so it has to be a scratch one.
    AppPaths::SetDataFolder(fuzz::ScratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    // A save left by the previous input would otherwise be loaded by PlayerDataMgr below and make
    // the result depend on input order.
    fuzz::ClearFolder(AppPaths::DataFolder());
    fuzz::ResetGame();
    // The catalogue has to be in place before PlayerDataMgr starts, because the save is repaired
    // against it.
    MusicListDataMgr::Instance()->OnInit(fuzz::SmallCatalogue());
    PlayerDataMgr::Instance()->OnInit();

    GameDataMgr& game = *GameDataMgr::Instance();
    game.OnInitGameResTable(text);
    game.OnInitSceneTable(text);
    game.OnInitNoteTable(text);
    game.OnInitPropTable(text);
    game.OnInitEffectTable(text);
    game.OnInitLineData(text);
    game.OnGetGameConfigTable(text);
    // The second round draws again with a theme possibly already current. A text that yields no
    // themes leaves the current one null, which is accepted.
    for (int round = 0; round < 2; ++round) {
        game.GetRandomGameResTable();
        if (const GameResTable* theme = game.CurGameResTable())
            fuzz::Check(game.GetGameResTableById(theme->id) != nullptr, "the theme chosen is not in the table");
    }
    // These ids come from the input and may match no row, so the results are ignored: the lookups
    // only have to cope with them.
    for (const GameResTable& r : game.ResTableList()) {
        game.OnGetNoteTableById(r.normal_note_id);
        game.OnGetNoteTableById(r.long_note_id);
        for (int id : r.road_light_id) game.GetLineData(id);
    }
    // The comma runs both conversions for each colour, whatever the length of the lists the input
    // gave.
    for (const NoteTable& n : game.NoteTable())
        for (const NoteColor& c : n.NoteList) ColorFromList(c.showColor), ColorFromList(c.showEmissionColor);
    for (const dravo::SceneResTable& s : game.SceneTable())
        for (const SceneRenderSettings& r : s.renderSettings) r.FogComponent(3);

    ActorDataMgr& actors = *ActorDataMgr::Instance();
    actors.OnInit(text);
    // Selecting happens while the list is being walked, so OnChangeCurSelectedActor must not add
    // or remove rows.
    for (const ActorTable& a : actors.ActorList()) actors.OnChangeCurSelectedActor(a.id);
    // The worn id comes from the fresh save rather than the input, so the table just read may not
    // contain it.
    for (int i = 0; i < 3; ++i) actors.RandomActorName(PlayerDataMgr::Instance()->CurActorId());

    LanguageDataMgr& lang = *LanguageDataMgr::Instance();
    lang.OnInit(text);
    lang.GetText(1, "EN");
    lang.GetText(2, "AR");

    ChatDataMgr& chat = *ChatDataMgr::Instance();
    chat.OnInitChatGreetingData(text);
    chat.OnInitChatConversationData(text);
    chat.OnGetRandomGreetStr();
    // Four is a request, not a promise: with two pairs in the table, at most two may come back.
    fuzz::Check(chat.OnGetRandomData(4).size() <= chat.DialogueStrList().size(), "more chat pairs than the table has");
    fuzz::ResetGame();
    return 0;
}
