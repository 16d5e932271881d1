/*
 * Holds what the song cells share: taking a song's data, showing its stars, names and cover,
 * playing a short preview and starting a run. TakeSong copies the song into the cell, and the
 * other methods work from that copy. A preview is chosen through MusicListDataMgr and announced by
 * an event, after which each cell compares the chosen id with its own to play or stop. Covers and
 * clips arrive later through NetworkManager, when the cell may be gone or hold another song, so
 * their callbacks check this before they touch anything.
 */
#include "screens/SongCell.h"

#include <algorithm>

#include "audio/MusicAudioMgr.h"
#include "content/NetworkManager.h"
#include "core/events/EventManager.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/ButtonTransition.h"
#include "ui/LayoutMirror.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UINodeRef.h"

namespace dravo {

void SongCell::Awake() {
    // Right to left the row reads cover, names, then buttons from the right; the listen buttons keep
    // their play marks as drawn.
    FollowsWritingDirection::Attach(GetGameObject(), {"ListenBtn"});
    m_BgRect = Field<engine::RectTransform>("m_BgRect");
    m_MusicCoverImage = Field<engine::Image>("m_MusicCoverImage");
    m_MusicName = Field<engine::Text>("m_MusicName");
    m_SingerName = Field<engine::Text>("m_SingerName");
    m_PlayBtn = Field<UIButton>("m_PlayBtn");
    m_StarImageList.clear();
    // Stars are gathered in child order, which is the order TakeSong lights them in. Children
    // without an image are passed over and take up no place in the count.
    if (auto* stars = Field<engine::Transform>("m_StarImageList"))
        for (engine::Transform* child : stars->Children())
            if (auto* image = child->GetGameObject()->GetComponent<engine::Image>()) m_StarImageList.push_back(image);
    // The template's own picture is remembered before any cover replaces it; ShowTemplateCover
    // puts it back.
    if (m_MusicCoverImage) m_SourceIcon = m_MusicCoverImage->GetSprite();
}

void SongCell::OnEnable() {
    Listen(true);
    // While this is false, a clip that arrives for the cell is not played.
    m_IsPlay = true;
}

void SongCell::OnDisable() {
    Listen(false);
    // A recycled cell shows the template's picture until its next song's cover arrives.
    ShowTemplateCover();
    m_IsPlay = false;
}

// Callbacks still waiting hold this token weakly. Setting it to false stops them even if one has
// locked the token at that moment.
void SongCell::OnDestroy() {
    *m_Alive = false;
    Listen(false);
}

void SongCell::Listen(bool attach) {
    // The cell is disabled and enabled again as the list recycles it; the flag keeps each handler
    // attached at most once, and lets OnDestroy follow OnDisable without effect.
    if (attach == m_Listening) return;
    m_Listening = attach;
    const auto play = engine::MakeAction<&SongCell::OnPlayBtn>(this);
    const auto listen = engine::MakeAction<&SongCell::OnListen>(this);
    const auto icon = engine::MakeAction<&SongCell::OnLoadMusicIcon>(this);
    if (attach) {
        UIEvent::AddListener(m_PlayBtn, EventTriggerType::PointerClick, play);
        for (ButtonTransition* b : ListenButtons()) UIEvent::AddListener(b, EventTriggerType::PointerClick, listen);
        EventManager::OnLoadMusicIconNotify.AddEventHandler(icon);
    } else {
        UIEvent::RemoveListener(m_PlayBtn, EventTriggerType::PointerClick, play);
        for (ButtonTransition* b : ListenButtons()) UIEvent::RemoveListener(b, EventTriggerType::PointerClick, listen);
        EventManager::OnLoadMusicIconNotify.RemoveEventHandler(icon);
    }
}

// The catalogue's record is looked up by id and preferred over the one passed in, which may be an
// older copy. An unknown id returns false and leaves the cell as it was.
bool SongCell::TakeSong(const MusicData& data) {
    const MusicData* song = MusicListDataMgr::Instance()->GetMusicDataById(data.id);
    if (!song) return false;
    // Must come before m_MusicData is overwritten, as it compares the old id with the new. A
    // refresh with the same song keeps the cover already loaded.
    if (m_HasMusic && m_MusicData.id != song->id) ShowTemplateCover();
    m_MusicData = *song;
    m_HasMusic = true;
    const PlayerMusicData* record = PlayerDataMgr::Instance()->GetDataMyID(song->id);
    // Without a record m_PlayerMusicData keeps its earlier contents, so this flag has to be
    // checked before it is read.
    m_HasPlayerMusic = record != nullptr;
    if (record) m_PlayerMusicData = *record;
    // No record or a negative level counts as zero. With three star images and a level of 2,
    // indices 0 and 1 turn white and index 2 turns transparent; a level above the number of images
    // lights them all.
    const int stars = record ? std::max(0, record->musicStarLevel) : 0;
    for (size_t i = 0; i < m_StarImageList.size(); ++i)
        m_StarImageList[i]->SetColor(static_cast<int>(i) < stars ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 0});
    // Every song can be played from its cell, locked or not.
    m_State = song->unlock_type;
    Show(m_PlayBtn, true);
    return true;
}

void SongCell::ShowNames() {
    TextAutoScrolling::ShowLeft(m_MusicName, m_MusicData.name);
    TextAutoScrolling::ShowLeft(m_SingerName, m_MusicData.singer);
}

void SongCell::RefreshCellView() {
    // Fills the cell again from its own copy, which also brings its stars and state up to date
    // through TakeSong. A cell that never had a song stays untouched.
    if (m_HasMusic) OnInit(m_MusicData);
}

// The decision rests on the id chosen for the lists, not on what is sounding, so a cell scrolled
// back into view can take up its preview again.
void SongCell::OnRefreshPreview() {
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    if (music && music->ListPanelPlayMusicId() == m_MusicData.id)
        OnPlayAudio();
    else
        OnStopAudio();
}

void SongCell::OnListen(engine::PointerEventData&) {
    // The listen buttons share one look: the playing look means a press stops the preview.
    bool playingLook = false;
    // One button in the playing look is enough, since SetListenLook paints them all alike.
    for (ButtonTransition* b : ListenButtons())
        if (b && b->IsSelected) playingLook = true;
    if (playingLook)
        OnStopPreview();
    else
        OnBeginPreview();
}

bool SongCell::IsPreviewPlaying() const {
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    if (!player) return false;
    // A source can exist for the song without sounding, so both are tested.
    const engine::AudioSource* source = player->GetAudioSourceById(m_MusicData.id, true);
    return source && source->IsPlaying();
}

void SongCell::OnBeginPreview() {
    if (!m_HasMusic) return;
    // Pressing again on a song that already sounds neither restarts it nor logs a second listen.
    if (IsPreviewPlaying()) return;
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Click_Listen", {{"song_id", m_MusicData.id}});
    // Order matters here: old previews stop, then the new id is stored, then the event goes out.
    // OnRefreshPreview reads the stored id, so an event sent earlier would still name the old
    // song. If song 7 was playing and 12 is pressed, the cell of 7 finds 12, which is not its own,
    // and stops.
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->StopAllLoop();
    MusicListDataMgr::Instance()->OnChangePanelPlayMusicId(m_MusicData.id);
    // Every list refreshes its cells: this one starts its preview, every other stops its own.
    EventManager::OnSwitchSongsToPlay.BroadCastEvent(m_MusicData.id);
}

void SongCell::OnStopPreview() {
    if (!m_HasMusic) return;
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    if (player && player->GetIsPlaying(std::to_string(m_MusicData.id), true)) {
        player->StopLoopAudio(std::to_string(m_MusicData.id));
    }
    SetListenLook(false);
}

// Sets the look at once and fetches the clip afterwards, so the button answers before the sound is
// there.
void SongCell::OnPlayAudio() {
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    // With sound switched off nothing is loaded; the look is left to PlayingLookWhenSilent.
    if (!save->OpenSound()) {
        SetListenLook(PlayingLookWhenSilent());
        return;
    }
    SetListenLook(true);
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    NetworkManager* net = NetworkManager::Instance();
    if (!player || !net) return;
    // Refreshes come often, and a preview that already plays must not be loaded and started over.
    if (player->GetIsPlaying(std::to_string(m_MusicData.id), true)) return;
    std::weak_ptr<bool> alive = m_Alive;
    // The id is captured by value because m_MusicData may hold another song by the time the clip
    // arrives.
    const int id = m_MusicData.id;
    net->LoadAudioClip(id, engine::Action<engine::AudioClipPtr>::FromLambda([this, alive, id](engine::AudioClipPtr clip) {
                           auto token = alive.lock();
                           // A clip that arrives after the cell was disabled or given another song stays silent.
                           if (!token || !*token || !m_IsPlay || m_MusicData.id != id || !clip) return;
                           // The cell may be unchanged while the player has chosen another preview
                           // in the meantime; the late clip would then sound over it.
                           if (MusicListDataMgr::Instance()->ListPanelPlayMusicId() != id) return;
                           if (MusicAudioMgr* p = MusicAudioMgr::Instance()) p->Play(clip, true);
                       }),
                       true,
                       // A preview that cannot be had stays silent: it must not start a song instead.
                       NetworkManager::Failure::FromLambda([id](const std::string& why) {
                           engine::Log::Warning("preview of song " + std::to_string(id) + " unavailable: " + why);
                       }));
}

void SongCell::OnStopAudio() {
    SetListenLook(false);
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    const std::string name = std::to_string(m_MusicData.id);
    // Asks whether the player holds a clip for this song, not whether it is playing, so a loop
    // that is loaded but silent is stopped as well.
    if (player && player->GetAudioClip(name, true)) player->StopLoopAudio(name);
}

void SongCell::SetListenLook(bool playing) {
    for (ButtonTransition* b : ListenButtons())
        if (b) b->OnSetBtnStyle(playing);
}

void SongCell::RequestCover() {
    if (!m_MusicCoverImage) return;
    NetworkManager* net = NetworkManager::Instance();
    if (!net) return;
    std::weak_ptr<bool> alive = m_Alive;
    // The cover number is compared on arrival, not the song id, so a picture is also accepted when
    // the cell has moved to a song with the same cover.
    const int cover = m_MusicData.cover;
    net->LoadMusicIcon(cover, engine::Action<std::shared_ptr<engine::Sprite>>::FromLambda(
                                  [this, alive, cover](std::shared_ptr<engine::Sprite> sprite) {
                                      auto token = alive.lock();
                                      // A cell reused for another song keeps that song's picture.
                                      if (!token || !*token || m_MusicData.cover != cover || !sprite) return;
                                      if (m_MusicCoverImage) m_MusicCoverImage->SetSprite(std::move(sprite));
                                  }));
}

void SongCell::ShowTemplateCover() {
    if (m_MusicCoverImage) m_MusicCoverImage->SetSprite(m_SourceIcon);
}

void SongCell::OnPlayBtn(engine::PointerEventData&) {
    if (!m_HasMusic) return;
    LogPlay();
    StartRun();
}

void SongCell::LogPlay() const {
    if (NetworkManager* net = NetworkManager::Instance())
        net->OnLogEvent("Click_List_Play", {{"type", 0}, {"song_id", m_MusicData.id}});
}

// Full songs and looping previews are stopped separately, and both before the level change is
// announced, so nothing from the list sounds into the run.
void SongCell::StartRun() const {
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
    EventManager::OnChangeLevel.BroadCastEvent(m_MusicData.id);
}

// Hides by scaling to zero and not by deactivating, so the object stays active and its components
// get no disable call. A null component is ignored.
void SongCell::Show(engine::Component* c, bool show) {
    if (c) c->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
}

}  // namespace dravo
