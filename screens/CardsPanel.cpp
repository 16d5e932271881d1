/*
 * Draws a reward card when the panel opens and pays it out. OnOpen moves the saved draw counter
 * on, turns it into a card type, fills the widgets, then records the songs and the spent notes in
 * one save. Diamonds go through OnRewardDiamond, whose timer writes to the save without needing
 * the panel. The song cards end in StartSong, which announces the level and closes the panel. The
 * handlers check m_CardType first, so a button of another card does nothing. Close leads to
 * OnClosed, which undoes what OnOpen set up and then runs the caller's action.
 */
#include "screens/CardsPanel.h"

#include <string>

#include "audio/EffectsAudioMgr.h"
#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/NoAdvertisingTipsPanel.h"
#include "content/NetworkManager.h"
#include "core/GameConfig.h"
#include "core/TimeMgr.h"
#include "core/Tools.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/LangIds.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scene/EffectsMgr.h"
#include "screens/DrawCardItem.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

// Accepts null, so a widget that the template does not have is skipped.
void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void SetActive(const std::vector<engine::GameObject*>& list, bool on) {
    for (engine::GameObject* o : list) SetActive(o, on);
}
// An index past the end is ignored, so a card with fewer children than expected just shows fewer
// changes.
void SetActiveAt(const std::vector<engine::GameObject*>& list, size_t index, bool on) {
    if (index < list.size()) SetActive(list[index], on);
}

// A language row with one "{0}" filled in; the English text when the table has no such row.
std::string Formatted(int langId, std::string fallback, const std::string& value) {
    // The fallback is replaced only when both the row and its text are found.
    if (auto row = LocalTextCommon::FindRow(langId))
        if (auto text = LocalTextCommon::TextInPlayerLanguage(row, langId)) fallback = *text;
    // The search resumes after the inserted value, so a value that itself holds "{0}" is not
    // filled again and the loop ends. With "200", "You got {0} diamonds!" becomes "You got 200
    // diamonds!".
    for (size_t at = fallback.find("{0}"); at != std::string::npos; at = fallback.find("{0}", at + value.size()))
        fallback.replace(at, 3, value);
    return fallback;
}

void SetText(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// Null once the manager is destroyed, which can happen before a late timer or close; callers test
// the result.
EffectsMgr* Effects() { return EffectsMgr::IsDestroyed() ? nullptr : EffectsMgr::Instance(); }

// Where a part of the panel is on the screen. The panel may have been placed this very frame, before
// its canvas laid it out; effects played from it go where the player will see it.
glm::vec3 PlacedPosition(const engine::GameObject* part) {
    if (!part) return glm::vec3(0.0f);
    // The update runs on the root canvas, because the part's place depends on the layout of the
    // canvases above it.
    if (engine::Canvas* canvas = engine::Canvas::Find(part)) canvas->RootCanvas()->UpdateCanvas();
    return part->GetTransform().Position();
}

}  // namespace

// Runs for each panel constructed, so the Contains check keeps the type from being registered
// again.
void CardsPanel::RegisterTypes() {
    if (!engine::ComponentRegistry::Contains("CardsPanelCtrl"))
        engine::ComponentRegistry::Register<CardsPanelCtrl>("CardsPanelCtrl");
}

void RegisterCardsPanels() {
    UIManager::RegisterPanel<CardsPanel>(UIConst::CardsPanel);
    DrawCardItem::RegisterType();
}

// The comma expression registers the component type before the base constructor runs, then passes
// param on.
CardsPanel::CardsPanel(UIOpenParameterPtr param) : UIBasePanel(UIConst::CardsPanel, (RegisterTypes(), param)) {}

// ---------------------------------------------------------------- open: the draw

void CardsPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base OnOpen, because afterwards a first opening and a repeated one would
    // both look open.
    const bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<CardsPanelCtrl>();
    // One draw per opening: a second open while the card shows draws nothing.
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // The top bar and the advert button read from the right in a right-to-left language; the play
    // button keeps its mark.
    FollowsWritingDirection::Attach(m_Ctrl->GetGameObject(), {"PlayMusicBtn"});
    // The argument wins over the stored parameter. One of another type casts to null, which
    // OnClosed takes as having no close action.
    m_Param = std::dynamic_pointer_cast<CardsPanelParam>(param ? param : mOpenParam);
    mOpenParam.reset();

    PlayerDataMgr* save = PlayerDataMgr::Instance();
    MusicListDataMgr* music = MusicListDataMgr::Instance();
    // The counter changes before it is read, so the number below belongs to this opening and not
    // to the previous one.
    save->OnChangeDrawCardNum();
    // The template's icon is kept so that OnClosed can put it back over a fetched cover.
    if (m_Ctrl->SongIconImage) m_SourceIcon = m_Ctrl->SongIconImage->GetSprite();
    const int draw = save->DrawCardNum();
    // Cleared for a reused panel: a diamond draw must leave no songs of an earlier card, and the
    // advert bonus must be available again.
    m_RewardDatas.clear();
    m_AdGranted = false;
    // 3 is the package and 2 the single song; any other number falls through to diamonds.
    if (draw == 3) {
        m_RewardDatas = music->GetRandomSongs_Tow(kPackageSize);
        m_CardType = GlobalEnum::CardType::SongPackage;
        if (EffectsMgr* fx = Effects(); fx && m_Ctrl->FxRect)
            fx->PlayEffects(GlobalEnum::EffectsType::SongPackage, SortingOrder() + 1,
                            PlacedPosition(m_Ctrl->FxRect->GetGameObject()), true, kEffectCount);
        SetActive(m_Ctrl->DiamondObj, false);
    } else if (draw == 2) {
        m_RewardDatas = music->GetRandomSongs_Tow(1);
        m_CardType = GlobalEnum::CardType::Song;
        // With no song to give, the name is left blank and the card's buttons find an empty list
        // and do nothing.
        const MusicData* song = m_RewardDatas.empty() ? nullptr : &m_RewardDatas.front();
        SetText(m_Ctrl->SongNameText, song ? song->name : std::string());
        // A cover of 0 means there is nothing to fetch, so the template's icon stays.
        if (song && song->cover != 0)
            if (NetworkManager* net = NetworkManager::Instance())
                net->LoadMusicIcon(song->cover, engine::MakeAction<&CardsPanel::OnSongIcon>(this));
        SetActive(m_Ctrl->DiamondObj, false);
    } else {
        SetActive(m_Ctrl->DiamondObj, true);
        m_CardType = GlobalEnum::CardType::Diamonds;
        if (TimeMgr* timers = TimeMgr::Instance())
            timers->AddTask(kFirstGrantDelay, false, engine::MakeAction<&CardsPanel::OnFirstDiamonds>(this));
    }
    SetActive(m_Ctrl->HandObj, draw < 3);
    SetActive(m_Ctrl->HandOneObj, draw == 3);
    // Both calls depend on the branch above: the parts follow m_CardType and the texts count and
    // name m_RewardDatas.
    ShowCardParts();
    FillTexts();

    m_Ctrl->AutoRelease(EventManager::OnChangeDiamondNotify.Subscribe(engine::MakeAction<&CardsPanel::OnShowDiamond>(this)));
    Bind(true);
    // The songs are unlocked before SaveData below, so they are written together with the spent
    // notes.
    for (const MusicData& song : m_RewardDatas) save->OnUnlockMusicData(song);
    save->OnChangeTotalNoteNum(-GameConfig::MaxTotalNoteNum);
    // The spent notes reach the disk with the draw, so a draw is never had twice.
    save->SaveData();

    // Shows the balance before the card's own diamonds, which arrive about 1.1 seconds later (0.1
    // to the flight, 1.0 to the save) and are shown through the change event.
    OnShowDiamond();
    // The type is the card's (drawCardNum - 1 for the cycle's 1, 2 and 3).
    if (NetworkManager* net = NetworkManager::Instance())
        net->OnLogEvent("Show_RewardView", {{"type", static_cast<int>(m_CardType)}});
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
}

void CardsPanel::ShowCardParts() {
    SetActive(m_Ctrl->DiamondCard, m_CardType == GlobalEnum::CardType::Diamonds);
    SetActive(m_Ctrl->SongCard, m_CardType == GlobalEnum::CardType::Song);
    SetActive(m_Ctrl->SongPackageCard, m_CardType == GlobalEnum::CardType::SongPackage);
    // The list call above switched on every child, the opened card included. Child 4 is hidden
    // again here until OnAdGrant swaps it in.
    if (m_CardType == GlobalEnum::CardType::Diamonds) {
        SetActiveAt(m_Ctrl->DiamondCard, 3, true);
        SetActiveAt(m_Ctrl->DiamondCard, 4, false);
    }
}

void CardsPanel::FillTexts() {
    // The same language row serves both messages, with 200 here and 1000 for the opened card.
    SetText(m_Ctrl->DiamondGotText, Formatted(kLangGotDiamonds, "You got {0} diamonds!", std::to_string(kFirstDiamonds)));
    SetText(m_Ctrl->DiamondAdText, Formatted(kLangAdForMoreDiamonds, "Watch an ad for {0} more", std::to_string(kAdDiamonds)));
    SetText(m_Ctrl->DiamondOpenedText, Formatted(kLangGotDiamonds, "You got {0} diamonds!", std::to_string(kAdDiamonds)));
    // Counts the songs really drawn, which may differ from kPackageSize.
    SetText(m_Ctrl->PackageTitleText,
            Formatted(kLangCardPackFreePlay, "{0} songs: one plays free!", std::to_string(m_RewardDatas.size())));
    std::string names;
    // The line break goes before each name but the first, so there is none at the end.
    for (const MusicData& song : m_RewardDatas) names += (names.empty() ? "" : "\n") + song.name;
    SetText(m_Ctrl->PackageSongsText, names);
}

glm::vec3 CardsPanel::CardPosition() const {
    // Child 3 needs a list of at least four; a shorter one gives the origin.
    if (m_Ctrl && m_Ctrl->DiamondCard.size() > 3) return PlacedPosition(m_Ctrl->DiamondCard[3]);
    return glm::vec3(0.0f);
}

void CardsPanel::OnFirstDiamonds() {
    if (!IsShown()) {
        // Closed within the first moment: the diamonds of the draw are the player's all the same.
        PlayerDataMgr::Instance()->OnAddDiamond(kFirstDiamonds);
        PlayerDataMgr::Instance()->SaveData();
        return;
    }
    // The target is the diamond counter's place, broadcast before the flight starts.
    const glm::vec3 target = m_Ctrl->DiamondRect ? PlacedPosition(m_Ctrl->DiamondRect->GetGameObject()) : glm::vec3(0.0f);
    EventManager::OnGoldAndDiamondPosNotity.BroadCastEvent(glm::vec3(0.0f), target);
    OnRewardDiamond(kFirstDiamonds, CardPosition());
}

// Starts the effect at once and sets two separate timers: one pays after a second, the other hides
// the decoration after two.
void CardsPanel::OnRewardDiamond(int num, const glm::vec3& position) {
    if (EffectsMgr* fx = Effects()) fx->PlayEffects(GlobalEnum::EffectsType::Diamond, SortingOrder() + 1, position, false, kEffectCount);
    TimeMgr* timers = TimeMgr::Instance();
    if (!timers) return;
    // The weak pointer expires with the panel, so the second timer can tell whether its captured
    // this may still be used.
    std::weak_ptr<bool> alive = m_Alive;
    // The grant does not depend on the panel: closing it during the flight loses no diamonds.
    timers->AddTask(kGrantDelay, false, engine::Action<>::FromLambda([num] {
                        // Captures only the amount and looks the managers up when it runs, so it
                        // needs nothing of the panel.
                        PlayerDataMgr* save = PlayerDataMgr::Instance();
                        save->OnAddDiamond(num);
                        save->SaveData();
                        if (EffectsAudioMgr* sfx = EffectsAudioMgr::Instance())
                            sfx->Play(ToString(GlobalEnum::EffectAudioName::sound8));
                    }));
    timers->AddTask(kDecorTime, false, engine::Action<>::FromLambda([this, alive] {
                        auto token = alive.lock();
                        if (token && *token && m_Ctrl) SetActive(m_Ctrl->DiamondObj, false);
                    }));
}

void CardsPanel::OnShowDiamond() {
    // Reads the total from the save each time, so it serves both the opening and the change event.
    if (m_Ctrl) SetText(m_Ctrl->DiamondNum, std::to_string(PlayerDataMgr::Instance()->Diamond()));
}

// ---------------------------------------------------------------- buttons

void CardsPanel::Bind(bool attach) {
    // Attaching twice or detaching twice does nothing, so one click never reaches a handler
    // through two listeners.
    if (!m_Ctrl || attach == m_Bound) return;
    m_Bound = attach;
    auto each = [attach](UIButton* button, UIEvent::Callback action) {
        if (attach)
            UIEvent::AddListener(button, EventTriggerType::PointerClick, action);
        else
            UIEvent::RemoveListener(button, EventTriggerType::PointerClick, action);
    };
    each(m_Ctrl->CloseBtn, engine::MakeAction<&CardsPanel::OnCloseBtn>(this));
    // Taking the diamonds is just closing: their grant was already scheduled by OnOpen.
    each(m_Ctrl->GetBtn, engine::MakeAction<&CardsPanel::OnCloseBtn>(this));
    each(m_Ctrl->AdOpenBtn, engine::MakeAction<&CardsPanel::OnAdOpenBtn>(this));
    each(m_Ctrl->StartBtn, engine::MakeAction<&CardsPanel::OnStartBtn>(this));
    each(m_Ctrl->OpenBtn, engine::MakeAction<&CardsPanel::OnOpenBtn>(this));
    each(m_Ctrl->PlayMusicBtn, engine::MakeAction<&CardsPanel::OnPlayMusicBtn>(this));
}

void CardsPanel::OnAdOpenBtn(engine::PointerEventData&) {
    if (m_CardType != GlobalEnum::CardType::Diamonds || m_AdGranted) return;
    BrovikADManager* ads = BrovikADManager::instance;
    if (!ads || !ads->IsAvailableRewardVideo(AdPlacement)) {
        // No advert to watch: the notice says so, and the card gives its diamonds anyway.
        if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<NoAdvertisingTipsPanel>();
        OnAdGrant();
        return;
    }
    std::weak_ptr<bool> alive = m_Alive;
    // The callback is set before the video starts, so that its report finds it. The token covers
    // an advert that outlives the panel.
    ads->onRewardComplete.Set(BrovikADManager::CustomVoid::FromLambda([this, alive] {
        auto token = alive.lock();
        if (token && *token) OnAdGrant();
    }));
    ads->ShowRewardVideo(AdPlacement);
}

void CardsPanel::OnAdGrant() {
    // One advert bonus per diamond card, however often the advert reports.
    if (m_AdGranted || m_CardType != GlobalEnum::CardType::Diamonds || !m_Ctrl) return;
    // Set before anything is paid, so a repeated report stops at the check above.
    m_AdGranted = true;
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Click_GET_Reward", {{"type", 0}});
    // The flight's starting point is read while child 3 still shows; the loop below hides it.
    OnRewardDiamond(kAdDiamonds, CardPosition());
    for (size_t i : {1u, 2u, 3u, 5u, 6u}) SetActiveAt(m_Ctrl->DiamondCard, i, false);
    SetActiveAt(m_Ctrl->DiamondCard, 4, true);
    // The first grant's timer may have hidden the decoration by now, so it is shown again for this
    // flight.
    SetActive(m_Ctrl->DiamondObj, true);
    SetActive(m_Ctrl->HandObj, false);
    SetActive(m_Ctrl->HandOneObj, false);
}

void CardsPanel::OnPlayMusicBtn(engine::PointerEventData&) {
    if (m_CardType != GlobalEnum::CardType::Song || m_RewardDatas.empty()) return;
    const int id = m_RewardDatas.front().id;
    MusicAudioMgr* player = MusicAudioMgr::Instance();
    // A second tap during the preview leaves it playing instead of restarting it.
    if (player && player->GetIsPlaying(std::to_string(id), true)) return;
    if (player) player->StopAllLoop();
    MusicListDataMgr::Instance()->OnChangePanelPlayMusicId(id);
    // The song is announced before its clip is loaded; the sound follows later in OnPreviewClip.
    EventManager::OnSwitchSongsToPlay.BroadCastEvent(id);
    if (NetworkManager* net = NetworkManager::Instance())
        net->LoadAudioClip(id, engine::MakeAction<&CardsPanel::OnPreviewClip>(this), true);
}

// Clips are matched by name, which must be the song's id as text: id 42 needs a clip named "42".
void CardsPanel::OnPreviewClip(engine::AudioClipPtr clip) {
    // A clip that comes after the panel has gone, or for another song, stays silent.
    if (!clip || !IsShown() || m_RewardDatas.empty() || clip->Name() != std::to_string(m_RewardDatas.front().id)) return;
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) player->Play(clip, true);
}

void CardsPanel::OnStartBtn(engine::PointerEventData&) {
    if (m_CardType != GlobalEnum::CardType::Song || m_RewardDatas.empty()) return;
    StartSong(m_RewardDatas.front().id, 1);
}

void CardsPanel::OnOpenBtn(engine::PointerEventData&) {
    if (m_CardType != GlobalEnum::CardType::SongPackage || m_RewardDatas.empty()) return;
    // Relies on SysRandom leaving out its upper bound: five songs give indexes 0 to 4.
    const int pick = Tools::SysRandom(0, static_cast<int>(m_RewardDatas.size()));
    StartSong(m_RewardDatas[static_cast<size_t>(pick)].id, 2);
}

// rewardType is for the log: 1 for the song card, 2 for the package; OnAdGrant logs 0 for
// diamonds.
void CardsPanel::StartSong(int id, int rewardType) {
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent("Click_GET_Reward", {{"type", rewardType}});
    // Previews and loops are stopped before the level change is announced, so they do not play
    // over the song.
    if (MusicAudioMgr* player = MusicAudioMgr::Instance()) {
        player->StopAll();
        player->StopAllLoop();
    }
    EventManager::OnChangeLevel.BroadCastEvent(id);
    Close();
}

void CardsPanel::OnCloseBtn(engine::PointerEventData&) { Close(); }

// ---------------------------------------------------------------- close

bool CardsPanel::IsShown() const {
    UIManager* mgr = m_UIMgr();
    return m_Ctrl && mgr && mgr->IsOpen(this);
}

void CardsPanel::Close(engine::Action<> callBack) {
    // Asked before the base Close, after which the panel no longer counts as open. A panel that is
    // not shown skips OnClosed, so its clean-up and close action do not run again.
    if (!IsShown()) {
        UIBasePanel::Close(std::move(callBack));
        return;
    }
    UIBasePanel::Close(std::move(callBack));
    OnClosed();
}

void CardsPanel::OnClosed() {
    if (m_Ctrl && m_Ctrl->SongIconImage) m_Ctrl->SongIconImage->SetSprite(m_SourceIcon);
    Bind(false);
    if (EffectsMgr* fx = Effects()) fx->StopEffects(GlobalEnum::EffectsType::SongPackage);
    if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
    // The action is copied out and m_Param dropped before the call, so an action that opens the
    // panel again does not have its new parameter cleared.
    engine::Action<> action = m_Param ? m_Param->CloseAction : engine::Action<>{};
    m_Param.reset();
    if (action) action();
}

void CardsPanel::OnSongIcon(std::shared_ptr<engine::Sprite> sprite) {
    // A cover that arrives after closing is dropped; otherwise it would replace the icon that
    // OnClosed restored.
    if (sprite && IsShown() && m_Ctrl->SongIconImage) m_Ctrl->SongIconImage->SetSprite(std::move(sprite));
}

}  // namespace dravo
