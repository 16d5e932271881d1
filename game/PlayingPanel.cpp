/*
 * Runs the screen shown during a song: the ready, playing, pause and fail views, score and
 * progress, lives, the star flight and the countdown after a fail. OnOpen subscribes to the game
 * events, attaches the buttons and resets the run's display, and Close takes down the buttons,
 * timers and tweens. Button handlers broadcast an event or pick a view through PanelType, which
 * stores the view and has OnChangePanel redraw it. Score, stars and lives are held by GameDataMgr,
 * so handlers change them there and then copy them to the controls.
 */
#include "game/PlayingPanel.h"

#include <algorithm>

#include "audio/EffectsAudioMgr.h"
#include "audio/MusicAudioMgr.h"
#include "bridge/BrovikADManager.h"
#include "bridge/BrovikToolsManager.h"
#include "content/MusicLoadPanel.h"
#include "content/NetworkManager.h"
#include "core/TimeMgr.h"
#include "core/UIConst.h"
#include "core/events/EventManager.h"
#include "data/ActorData.h"
#include "data/ActorDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/LangIds.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ReadyStorePanelHook.h"
#include "ui/LocalTextCommon.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

constexpr float kFailScreenDelay = 0.02f;  // the fail screen settles before its countdown starts
constexpr float kCountDownStep = 1.0f;
constexpr float kEndAfterCountDown = 1.0f;
constexpr float kPlayingTitleY = -260.0f;
// The flying star rises from -1442 to -460, 982 units in the first leg, and then crosses to its
// slot in a second leg of the same length.
constexpr float kStarStartY = -1442.0f;
constexpr float kStarRiseY = -460.0f;
constexpr float kStarLeg = 0.5f;
constexpr float kStarPop = 0.125f;
constexpr int kNotReviveFrom = 3;  // the give-up control shows from this many seconds left

// Shown at scale one, hidden at zero: hidden controls keep their place and their state.
void Show(engine::Component* c, bool show) {
    if (c) c->GetTransform().SetLocalScale(glm::vec3(show ? 1.0f : 0.0f));
}
void SetActive(engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}
void SetText(engine::Text* text, const std::string& value) {
    // Writing only on a difference spares the control a refresh when the same value arrives again.
    if (text && text->GetText() != value) text->SetText(value);
}

std::string Localised(int id, const char* fallback) {
    // The fallback stands in when the lookup yields no text for the id.
    return LocalTextCommon::TextInPlayerLanguage(LocalTextCommon::FindRow(id), id).value_or(fallback);
}

// The judgement's name: the combo animator's state is "Combo_" and this English name.
const char* Label(GlobalEnum::ScoreState state) {
    switch (state) {
        case GlobalEnum::ScoreState::Perfect: return "Perfect";
        case GlobalEnum::ScoreState::Great: return "Great";
        case GlobalEnum::ScoreState::Miss: return "Miss";
        default: return "";
    }
}

// The judgement as the player reads it, in the save's language.
std::string ShownLabel(GlobalEnum::ScoreState state) {
    switch (state) {
        case GlobalEnum::ScoreState::Perfect: return Localised(kLangPerfect, Label(state));
        case GlobalEnum::ScoreState::Great: return Localised(kLangGreat, Label(state));
        case GlobalEnum::ScoreState::Miss: return Localised(kLangMiss, Label(state));
        default: return "";
    }
}

// The action is built afresh from the same method and panel on attach and on detach, so nothing
// has to be stored; removal relies on the two actions comparing equal. The timer tasks below are
// found again in the same way.
template <void (PlayingPanel::*Handler)()>
void Attach(PlayingPanel* panel, UIButton* button, bool attach) {
    auto action = engine::MakeAction<&PlayingPanel::template OnClick<Handler>>(panel);
    if (attach)
        UIEvent::AddListener(button, EventTriggerType::PointerClick, action);
    else
        UIEvent::RemoveListener(button, EventTriggerType::PointerClick, action);
}

}  // namespace

// The constructor calls this through a comma expression inside the base class arguments, so it
// runs before the base constructor. The Contains check lets further panels be constructed without
// registering the ctrl type twice.
void PlayingPanel::RegisterTypes() {
    engine::RegisterAnimComponents();
    if (!engine::ComponentRegistry::Contains("PlayingPanelCtrl"))
        engine::ComponentRegistry::Register<PlayingPanelCtrl>("PlayingPanelCtrl");
}

// The ctrl type is registered before the template is asked for.
PlayingPanel::PlayingPanel(UIOpenParameterPtr param) : UIBasePanel(UIConst::PlayingPanel, (RegisterTypes(), param)) {}

// Fills the hook that MusicLoadPanel calls when a song is ready. The song data travels in a new
// PlayingPanelParam, and without a UI manager the call does nothing.
void PlayingPanel::InstallHandOver() {
    MusicLoadPanel::OpenPlayingPanel = [](const MusicData& data) {
        if (UIManager* mgr = UIManager::Instance()) mgr->OpenPanel<PlayingPanel>(std::make_shared<PlayingPanelParam>(data));
    };
}

// ---------------------------------------------------------------- open and close

void PlayingPanel::OnOpen(UIOpenParameterPtr param) {
    UIManager* mgr = m_UIMgr();
    // Read before the base call, since that call is what opens the panel and the old state could
    // not be told afterwards.
    bool wasOpen = mgr && mgr->IsOpen(this);
    UIBasePanel::OnOpen(param);
    m_Ctrl = GetCtrl<PlayingPanelCtrl>();
    // Setup goes on only if this call took the panel from closed to open. Opening a panel that is
    // already open would otherwise subscribe to every event again and wipe the score of a run in
    // progress.
    if (!m_Ctrl || wasOpen || !mgr || !mgr->IsOpen(this)) return;
    // A parameter of the right type given now wins. Without one the last song is kept, and only a
    // panel that never had one falls back to the parameter it was constructed with.
    if (auto given = std::dynamic_pointer_cast<PlayingPanelParam>(param))
        m_Param = given;
    else if (!m_Param)
        m_Param = std::dynamic_pointer_cast<PlayingPanelParam>(mOpenParam);

    GameDataMgr* data = GameDataMgr::Instance();
    // The call takes a change, not a new value, so passing minus the present score brings it to
    // zero: at 120 it adds -120.
    data->OnChangeMusicScore(-data->MusicScore());
    data->OnChangeAddDiamondNum(true);

    // Each subscription is handed to the ctrl through AutoRelease; Close itself unsubscribes none
    // of them.
    m_Ctrl->AutoRelease(EventManager::OnGameFail.Subscribe(engine::MakeAction<&PlayingPanel::OnGameFail>(this)));
    m_Ctrl->AutoRelease(EventManager::OnUpdatesScore.Subscribe(engine::MakeAction<&PlayingPanel::OnUpdatesScore>(this)));
    m_Ctrl->AutoRelease(EventManager::OnUpdateStarObj.Subscribe(engine::MakeAction<&PlayingPanel::OnUpdateStarObj>(this)));
    m_Ctrl->AutoRelease(EventManager::OnEndGame.Subscribe(engine::MakeAction<&PlayingPanel::OnEndGame>(this)));
    m_Ctrl->AutoRelease(EventManager::OnChangeLife.Subscribe(engine::MakeAction<&PlayingPanel::OnChangeLife>(this)));
    m_Ctrl->AutoRelease(
        EventManager::OnChangeMaxLifeNum.Subscribe(engine::MakeAction<&PlayingPanel::OnChangeMaxLifeNum>(this)));
    m_Ctrl->AutoRelease(
        EventManager::OnGameRetryNotity.Subscribe(engine::MakeAction<&PlayingPanel::OnGameRetryNotity>(this)));
    m_Ctrl->AutoRelease(EventManager::OnPauseGame.Subscribe(engine::MakeAction<&PlayingPanel::OnPauseGame>(this)));
    m_Ctrl->AutoRelease(EventManager::OnApplicationPauseNotity.Subscribe(
        engine::MakeAction<&PlayingPanel::OnApplicationPauseNotity>(this)));
    m_Ctrl->AutoRelease(EventManager::OnCloseReadyStoreNotify.Subscribe(
        engine::MakeAction<&PlayingPanel::OnCloseReadyStoreNotify>(this)));
    AttachButtons(true);

    // The song has to be in place before the calls below: the Ready view reads its name and id,
    // and SetLivesFromSong reads its hp.
    m_CurMusicData = m_Param ? m_Param->CurMusicData : MusicData{};
    PanelType(PanelTypeT::Ready);
    OnInitStarPos();
    m_GameFailScoreId = 0;
    OnUpdatesScore(Score::None);
    SetLivesFromSong();
    PlayerDataMgr::Instance()->OnChangeFirstLogin();
    // OnUpdatesScore has just shown the combo control, so hiding it has to come after that call.
    Show(m_Ctrl->ComboAnimator, false);

    // The title moves down by the height of the status bar and keeps its x: a bar of 40 gives -260
    // - 40 = -300.
    const float titleY = kPlayingTitleY - BrovikToolsManager::GetStatusBarHeight();
    for (engine::RectTransform* title : {m_Ctrl->PlayingPanelTitleImageRect, m_Ctrl->PlayingPanelTitleTextRect})
        if (title) title->SetAnchoredPosition({title->AnchoredPosition().x, titleY});

    Show(m_Ctrl->ReviveBtn, true);
    Show(m_Ctrl->NotRevive, false);
    Show(m_Ctrl->NotReviveText, false);
    m_isGameRetry = false;

    // Both clips belong to the fail screen: sound3 starts the countdown and sound9 marks each
    // tick.
    EffectsAudioMgr* fx = EffectsAudioMgr::Instance();
    fx->OnAddAudioClip("sound3");
    fx->OnAddAudioClip("sound9");

    // Once the guide is done the skin strip opens with the ready screen. Before that the strip
    // stays closed, and the store button is hidden so that it cannot be opened from there.
    if (PlayerDataMgr::Instance()->IsGuide()) {
        OnStorePanel(true);
    } else {
        OnStorePanel(false);
        Show(m_Ctrl->StoreBtn, false);
    }
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ReportIsPlaying(true);
}

void PlayingPanel::Close(engine::Action<> callBack) {
    UIManager* mgr = m_UIMgr();
    // Taken before the base call for the same reason as in OnOpen. The teardown further down runs
    // only when the panel went from open to closed, so a second Close does not repeat it. It also
    // implies that mgr is not null, which the later IsOpen call needs.
    bool wasOpen = mgr && mgr->IsOpen(this);
    if (wasOpen) {
        if (BrovikADManager* ads = BrovikADManager::instance) {
            ads->ReportIsPlaying(false);
            ads->HideBannerView();
        }
    }
    UIBasePanel::Close(std::move(callBack));
    if (!wasOpen || mgr->IsOpen(this)) return;
    MusicAudioMgr::Instance()->OnDelete();
    AttachButtons(false);
    // Any of the three countdown tasks may still be waiting here. Left in place, they would keep
    // counting on a closed panel and broadcast the end of the game.
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::CountDown>(this));
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::StartFailCountDown>(this));
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::OnCountDownEnd>(this));
    }
    KillStarFlight();
    // OnOpen does not reset this count, so the progress bar of the next song depends on it being
    // cleared here.
    m_NoteNum = 0;
    m_GameFailScoreId = 0;
    GameDataMgr::Instance()->OnChangeUnbelievableNum(false);
}

void PlayingPanel::AttachButtons(bool attach) {
    // The flag makes attach and detach strictly alternate, so a button never carries the same
    // handler twice and one press gives one call.
    if (!m_Ctrl || m_ButtonsAttached == attach) return;
    m_ButtonsAttached = attach;
    Attach<&PlayingPanel::OnPauseBtn>(this, m_Ctrl->PauseBtn, attach);
    Attach<&PlayingPanel::OnPausePanelBackHomeBtn>(this, m_Ctrl->PausePanelBackHomeBtn, attach);
    Attach<&PlayingPanel::OnResumeBtn>(this, m_Ctrl->ResumeBtn, attach);
    Attach<&PlayingPanel::OnReviveBtn>(this, m_Ctrl->ReviveBtn, attach);
    Attach<&PlayingPanel::OnNotReviveBtn>(this, m_Ctrl->NotRevive, attach);
    Attach<&PlayingPanel::OnReadyPanelBackHomeBtn>(this, m_Ctrl->ReadyPanelBackHomeBtn, attach);
    Attach<&PlayingPanel::OnGameBeginBtn>(this, m_Ctrl->GameBeginBtn, attach);
    Attach<&PlayingPanel::OnRetryBtn>(this, m_Ctrl->RetryBtn, attach);
    Attach<&PlayingPanel::OnStoreBtn>(this, m_Ctrl->StoreBtn, attach);
}

// ---------------------------------------------------------------- screens

void PlayingPanel::PanelType(PanelTypeT type) {
    m_PanelType = type;
    OnChangePanel();
}

// Applies m_PanelType to every view at once: what the current view does not use is hidden,
// whichever view came before. Ready and JustReady share their controls and differ in the title.
// The fail objects are switched on and off as scene objects, while the others are only scaled. The
// switch then does what belongs to entering one view, so setting the same view again repeats those
// effects.
void PlayingPanel::OnChangePanel() {
    if (!m_Ctrl) return;
    const PanelTypeT t = m_PanelType;
    const bool ready = t == PanelTypeT::Ready || t == PanelTypeT::JustReady;
    Show(m_Ctrl->ReadyPanelImageObj, ready);
    Show(m_Ctrl->ReadyPanelTextObj, ready);
    Show(m_Ctrl->PlayingPanelImageObj, t == PanelTypeT::Playing);
    Show(m_Ctrl->PlayingPanelTextObj, t == PanelTypeT::Playing);
    Show(m_Ctrl->PauseBtn, t == PanelTypeT::Playing);
    Show(m_Ctrl->PausePanelImageObj, t == PanelTypeT::Pause);
    Show(m_Ctrl->PausePanelTextObj, t == PanelTypeT::Pause);
    SetActive(m_Ctrl->GameFailImageObj, t == PanelTypeT::GameFail);
    SetActive(m_Ctrl->GameFailTextObj, t == PanelTypeT::GameFail);

    BrovikADManager* ads = BrovikADManager::instance;
    const bool guideDone = PlayerDataMgr::Instance()->IsGuide();
    switch (t) {
        case PanelTypeT::Ready: {
            Show(m_Ctrl->GuideObj, !guideDone);
            SetText(m_Ctrl->SongNameText, m_CurMusicData.name);
            // A song without a saved record shows a best score of 0.
            const PlayerMusicData* record = PlayerDataMgr::Instance()->GetDataMyID(m_CurMusicData.id);
            SetText(m_Ctrl->BestScoreText, Localised(kLangBestScorePrefix, "Best score:") +
                                               std::to_string(record ? record->bestScoreNum : 0));
            Show(m_Ctrl->ReadyTitleImageObj, true);
            Show(m_Ctrl->ReadyTitleTextObj, true);
            // During a retry the banner is left as it is. Otherwise it is hidden first and comes
            // back only while the guide is unfinished.
            if (!m_isGameRetry && ads) {
                ads->HideBannerView();
                if (!guideDone) ads->ShowBannerView();
            }
            SendSongEvent("Show_inGame");
            break;
        }
        case PanelTypeT::JustReady:
            Show(m_Ctrl->ReadyTitleImageObj, false);
            Show(m_Ctrl->ReadyTitleTextObj, false);
            Show(m_Ctrl->StoreBtn, false);
            if (ads) ads->HideBannerView();
            break;
        case PanelTypeT::GameFail:
            if (TimeMgr* timers = TimeMgr::Instance())
                timers->AddTask(kFailScreenDelay, false, engine::MakeAction<&PlayingPanel::StartFailCountDown>(this));
            if (ads) ads->ShowBannerView();
            break;
        case PanelTypeT::Pause:
            if (ads) ads->ShowBannerView();
            break;
        case PanelTypeT::Playing:
            break;
    }
}

// ---------------------------------------------------------------- judgement and score

void PlayingPanel::OnUpdatesScore(Score state) {
    GameDataMgr* data = GameDataMgr::Instance();
    const std::string label = Label(state);
    if (m_Ctrl) Show(m_Ctrl->ComboAnimator, true);
    data->OnChangeUnbelievableNum(state == Score::Perfect);
    data->OnChangeMusicScore(ScorePoints(state));
    if (m_Ctrl) {
        if (engine::Animator* combo = m_Ctrl->ComboAnimator) {
            if (auto* text = combo->GetGameObject()->GetComponentInChildren<engine::Text>(true))
                SetText(text, ShownLabel(state));
            combo->Play("Combo_" + label, 0.0f);
        }
        if (state == Score::Perfect) SetText(m_Ctrl->PrefectNumText, "X" + std::to_string(data->UnbelievableNum()));
        Show(m_Ctrl->PrefectNumText, state == Score::Perfect);
        SetText(m_Ctrl->ScoreNum, std::to_string(data->MusicScore()));
    }
    // None sets the note text back to zero, Great and Perfect count a note, and a Miss leaves both
    // the text and the total alone.
    if (state == Score::None) {
        if (m_Ctrl) SetText(m_Ctrl->NoteNumText, "0");
    } else if (state == Score::Great || state == Score::Perfect) {
        if (m_Ctrl) SetText(m_Ctrl->NoteNumText, std::to_string(data->TotalNoteNum()));
        data->OnChangeTotalNoteNum(data->TotalNoteNum() + 1);
    }
    OnUpdateProgress();
}

void PlayingPanel::OnUpdateProgress() {
    // Counts calls, not hits, so a Miss moves the bar as far as a Perfect does.
    ++m_NoteNum;
    if (!m_Ctrl || !m_Ctrl->ProgressRect) return;
    const std::vector<MusicScore>* records = MusicListDataMgr::Instance()->CurMusicScoreList();
    const size_t count = records ? records->size() : 0;
    // The filled share of the song's records: 30 of 120 gives 0.25. An empty or absent list gives
    // 0 instead of a division by zero, and the cap at 1 keeps extra calls from stretching the bar
    // past its end.
    const float fill = count == 0 ? 0.0f : std::min(static_cast<float>(m_NoteNum) / static_cast<float>(count), 1.0f);
    glm::vec3 scale = m_Ctrl->ProgressRect->GetTransform().LocalScale();
    scale.x = fill;
    m_Ctrl->ProgressRect->GetTransform().SetLocalScale(scale);
}

// ---------------------------------------------------------------- stars

void PlayingPanel::OnInitStarPos() {
    if (!m_Ctrl) return;
    // A flight still running would go on to show its slot after the loop below has set the slots,
    // so it is stopped first.
    KillStarFlight();
    Show(m_Ctrl->TempStar, false);
    const std::vector<float>& positions = MusicListDataMgr::Instance()->StarRoteList();
    const int stars = GameDataMgr::Instance()->StarNum();
    const float width = m_Ctrl->ProgressBgRect ? m_Ctrl->ProgressBgRect->Rect().width : 0.0f;
    // The loop ends with the shorter of the two lists, so extra positions or extra slots are
    // ignored.
    for (size_t i = 0; i < positions.size() && i < m_Ctrl->StarImageList.size(); ++i) {
        engine::RectTransform* slot = m_Ctrl->StarImageList[i];
        Show(slot, static_cast<int>(i) < stars);
        // The position is a share of the bar's width: 0.5 on a bar 600 wide puts the star at x
        // 300. The holder is moved and not the slot, whose scale is used for showing and for the
        // pop.
        if (auto* holder = slot->ParentRectTransform()) holder->SetAnchoredPosition({positions[i] * width, 0.0f});
    }
}

void PlayingPanel::OnUpdateStarObj(float x) {
    if (!m_Ctrl || !m_Ctrl->TempStar) return;
    // The star count already includes the star being won, so the second star flies to slot 1. A
    // count of zero gives -1 and is turned away by the range check.
    const int index = GameDataMgr::Instance()->StarNum() - 1;
    if (index < 0 || index >= static_cast<int>(m_Ctrl->StarImageList.size())) return;
    engine::RectTransform* star = m_Ctrl->TempStar;
    engine::RectTransform* slot = m_Ctrl->StarImageList[static_cast<size_t>(index)];
    engine::RectTransform* holder = slot->ParentRectTransform();
    if (!holder) return;
    // A star still in flight lands at once: its slot is shown before the next one flies.
    engine::Tweens::Complete(star);

    // The holder's place in the flying star's coordinates, measured from where the star rises to.
    star->SetAnchoredPosition({x, kStarRiseY});
    // The star stands at the top of its rise only for this measurement; it is moved to its start
    // below before it is shown.
    const engine::UiRect from = star->WorldRect();
    // World size per local unit, used to turn the world distance to the holder into the star's own
    // coordinates. A star 100 wide locally and 200 in the world gives 2, so a world distance of 60
    // becomes 30. A zero width falls back to 1 to avoid dividing by zero.
    const float unit = star->Rect().width > 0.0f ? from.width / star->Rect().width : 1.0f;
    const glm::vec2 shift = (holder->WorldCenter() - from.Center()) / (unit > 0.0f ? unit : 1.0f);
    const glm::vec2 target = glm::vec2(x, kStarRiseY) + shift;
    star->SetAnchoredPosition({x, kStarStartY});
    Show(star, true);

    // The lambdas hold plain pointers to the star and its slot, so the flight must not outlive
    // them; Close stops it through KillStarFlight.
    auto getter = [star] { return star->AnchoredPosition(); };
    auto setter = [star](const glm::vec2& p) { star->SetAnchoredPosition(p); };
    engine::Transform* slotTransform = &slot->GetTransform();
    engine::Sequence flight = engine::Tweens::CreateSequence();
    // Ties the flight to the star, which is how the Complete call above and KillStarFlight find
    // it.
    flight.SetTarget(star);
    flight.Append(engine::Tweens::To(getter, setter, glm::vec2(x, kStarRiseY), kStarLeg));
    flight.Append(engine::Tweens::To(getter, setter, target, kStarLeg));
    // Runs between the second leg and the pop: the slot takes over at scale one, ready to grow to
    // two and shrink back. The whole flight takes 0.5 + 0.5 + 0.125 + 0.125 = 1.25 seconds.
    flight.AppendCallback([star, slot] {
        Show(star, false);
        Show(slot, true);
    });
    flight.Append(engine::DoScale(*slotTransform, 2.0f, kStarPop));
    flight.Append(engine::DoScale(*slotTransform, 1.0f, kStarPop));
}

void PlayingPanel::KillStarFlight() {
    if (m_Ctrl && m_Ctrl->TempStar) engine::Tweens::Kill(m_Ctrl->TempStar);
    if (!m_Ctrl) return;
    // A slot caught mid-pop goes back to its size.
    for (engine::RectTransform* slot : m_Ctrl->StarImageList) {
        // The pop scales the slot's transform, so tweens aimed at that transform are stopped
        // separately from the star's.
        engine::Tweens::Kill(&slot->GetTransform());
        // Only a scale above one is corrected, so a hidden slot at zero stays hidden.
        if (slot->GetTransform().LocalScale().x > 1.0f) Show(slot, true);
    }
}

// ---------------------------------------------------------------- lives

void PlayingPanel::OnChangeLife() {
    if (!m_Ctrl) return;
    const int lives = GameDataMgr::Instance()->CurLife();
    // Hearts are filled from the first one: with 2 lives, slots 0 and 1 show and the rest are
    // hidden.
    for (size_t i = 0; i < m_Ctrl->HeartList.size(); ++i) Show(m_Ctrl->HeartList[i], static_cast<int>(i) < lives);
}

// Works like OnChangeLife on the second row of hearts, which shows how many lives the song allows
// in total.
void PlayingPanel::OnChangeMaxLifeNum() {
    if (!m_Ctrl) return;
    const int lives = GameDataMgr::Instance()->MaxLife();
    for (size_t i = 0; i < m_Ctrl->DieHeartList.size(); ++i)
        Show(m_Ctrl->DieHeartList[i], static_cast<int>(i) < lives);
}

// The song's hp is both the most lives and the lives at the start, so each run begins with full
// hearts.
void PlayingPanel::SetLivesFromSong() {
    GameDataMgr* data = GameDataMgr::Instance();
    data->SetMaxLife(m_CurMusicData.hp);
    data->SetLife(m_CurMusicData.hp);
}

// ---------------------------------------------------------------- start, pause, resume

void PlayingPanel::OnGameBeginBtn() {
    if (m_PanelType == PanelTypeT::Ready) {
        OnStorePanel(false);
        PlayerDataMgr* save = PlayerDataMgr::Instance();
        const ActorTable* selected = ActorDataMgr::Instance()->CurSelectedActorTable();
        // A skin only looked at in the strip is not worn into the run.
        if (selected && selected->id != save->CurActorId()) save->OnChangeActorUse(save->CurActorId());
        if (BrovikADManager* ads = BrovikADManager::instance) ads->CancelSplashView();
        EventManager::OnBeginGame.BroadCastEvent();
        SendSongEvent("Click_ToPlay", "skin_id", save->CurActorId());
    } else {
        EventManager::OnResumeGame.BroadCastEvent();
    }
    PanelType(PanelTypeT::Playing);
    if (BrovikADManager* ads = BrovikADManager::instance) ads->HideBannerView();
}

// The view is not changed here but in OnPauseGame, so a pause raised elsewhere ends in the same
// screen.
void PlayingPanel::OnPauseBtn() { EventManager::OnPauseGame.BroadCastEvent(); }

void PlayingPanel::OnPauseGame() {
    // A pause must not cover the fail screen, whose countdown and revive button are still in use.
    if (m_PanelType != PanelTypeT::GameFail) PanelType(PanelTypeT::Pause);
}

// Play does not go on yet: JustReady waits for the begin button, which then broadcasts
// OnResumeGame.
void PlayingPanel::OnResumeBtn() { PanelType(PanelTypeT::JustReady); }

void PlayingPanel::OnPausePanelBackHomeBtn() {
    // This panel listens to the event as well and closes itself in OnEndGame. The Close below may
    // therefore find it already closed, and then skips the teardown.
    EventManager::OnEndGame.BroadCastEvent();
    Close();
}

// The exit event is passed as the close callback, so it is raised by the closing and not by the
// press itself.
void PlayingPanel::OnReadyPanelBackHomeBtn() { Close(engine::MakeAction<&PlayingPanel::OnBackHomeClosed>(this)); }

void PlayingPanel::OnBackHomeClosed() {
    EventManager::OnExitGame.BroadCastEvent();
    PlayerDataMgr::Instance()->OnChangeGuide();
}

void PlayingPanel::OnEndGame() { Close(); }

// ---------------------------------------------------------------- fail screen

void PlayingPanel::OnGameFail(int scoreId) {
    SendSongEvent("Show_Revive", "note_id", scoreId);
    // Kept for Revive, which sends it back out so that listeners know where the run failed.
    m_GameFailScoreId = scoreId;
    if (m_Ctrl) Show(m_Ctrl->PauseBtn, false);
    PanelType(PanelTypeT::GameFail);
}

void PlayingPanel::SetCountDown(int seconds) {
    m_GameFailCountDown = seconds;
    if (m_Ctrl) SetText(m_Ctrl->GameFailCountDownText, std::to_string(seconds));
}

// Reached a moment after the fail view opens, through the short timer set in OnChangePanel. It
// shows the full count, and the repeating task takes the first second off one step later.
void PlayingPanel::StartFailCountDown() {
    EffectsAudioMgr::Instance()->Play("sound3");
    SetCountDown(FailCountDownSeconds);
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kCountDownStep, true, engine::MakeAction<&PlayingPanel::CountDown>(this));
}

// The count drops first, so the checks below see the new value. If it started at 5, the give-up
// controls would appear on the second tick, at 3, and zero would come on the fifth.
void PlayingPanel::CountDown() {
    SetCountDown(m_GameFailCountDown - 1);
    EffectsAudioMgr::Instance()->Play("sound9");
    if (m_GameFailCountDown == kNotReviveFrom && m_Ctrl) {
        Show(m_Ctrl->NotRevive, true);
        Show(m_Ctrl->NotReviveText, true);
    }
    // At zero the repeating task removes itself and a single task ends the game one step later, so
    // the zero stays readable for a second.
    if (m_GameFailCountDown <= 0) {
        if (TimeMgr* timers = TimeMgr::Instance()) {
            timers->RemoveTask(engine::MakeAction<&PlayingPanel::CountDown>(this));
            timers->AddTask(kEndAfterCountDown, false, engine::MakeAction<&PlayingPanel::OnCountDownEnd>(this));
        }
    }
}

void PlayingPanel::OnCountDownEnd() { EventManager::OnEndGame.BroadCastEvent(); }

// True through all three stages of the fail screen: the short delay, the ticking and the last
// second after zero. The cast is needed because the tasks were made from a non-const panel;
// nothing is changed through it.
bool PlayingPanel::CountDownRunning() const {
    TimeMgr* timers = TimeMgr::Instance();
    if (!timers) return false;
    auto* self = const_cast<PlayingPanel*>(this);
    return timers->ContainsTask(engine::MakeAction<&PlayingPanel::CountDown>(self)) ||
           timers->ContainsTask(engine::MakeAction<&PlayingPanel::StartFailCountDown>(self)) ||
           timers->ContainsTask(engine::MakeAction<&PlayingPanel::OnCountDownEnd>(self));
}

void PlayingPanel::OnReviveBtn() {
    if (m_PanelType != PanelTypeT::GameFail) return;
    Revive();
}

void PlayingPanel::Revive() {
    // Only from the fail screen of the open panel.
    UIManager* mgr = m_UIMgr();
    if (m_PanelType != PanelTypeT::GameFail || !mgr || !mgr->IsOpen(this)) return;
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::CountDown>(this));
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::StartFailCountDown>(this));
    }
    // The revived run waits in JustReady, so the player decides when it goes on by pressing the
    // begin button.
    PanelType(PanelTypeT::JustReady);
    GameDataMgr* data = GameDataMgr::Instance();
    // A player with no lives left gets one to go on with; any lives still left are kept as they
    // are.
    if (data->CurLife() <= 0) data->SetLife(1);
    EventManager::OnGameRevive.BroadCastEvent(m_GameFailScoreId);
}

void PlayingPanel::OnNotReviveBtn() { EventManager::OnEndGame.BroadCastEvent(); }

// ---------------------------------------------------------------- retry

void PlayingPanel::OnRetryBtn() {
    if (TimeMgr* timers = TimeMgr::Instance()) timers->PauseTask(engine::MakeAction<&PlayingPanel::CountDown>(this));
    // Set before the broadcast, because OnGameRetryNotity then opens the Ready view, which leaves
    // the banner alone while this is true. That handler clears it at its end.
    m_isGameRetry = true;
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnResetColorIndex();
    // The star count has to be reset before the broadcast too, since the handler lays out the star
    // slots from it.
    data->OnStarNumReset();
    EventManager::OnGameRetryNotity.BroadCastEvent();
}

// Brings the open panel back to the ready screen without closing it. It repeats by hand the resets
// that OnOpen and Close otherwise share between them, so a new counter of the run needs a reset
// here as well.
void PlayingPanel::OnGameRetryNotity() {
    if (TimeMgr* timers = TimeMgr::Instance()) {
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::CountDown>(this));
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::StartFailCountDown>(this));
        timers->RemoveTask(engine::MakeAction<&PlayingPanel::OnCountDownEnd>(this));
    }
    PanelType(PanelTypeT::Ready);
    // Cleared before OnUpdatesScore below, which counts one step and redraws the bar from this
    // value.
    m_NoteNum = 0;
    OnInitStarPos();
    ResetRunCounters();
    OnUpdatesScore(Score::None);
    SetLivesFromSong();
    GameDataMgr::Instance()->OnChangeTotalNoteNum(0);
    if (m_Ctrl) {
        Show(m_Ctrl->ReviveBtn, true);
        // The give-up control comes back with the next fail's countdown.
        Show(m_Ctrl->NotRevive, false);
        Show(m_Ctrl->NotReviveText, false);
    }
    m_GameFailScoreId = 0;
    // Puts the full number back in the text, so the next fail screen does not open with the
    // seconds left over from this one.
    SetCountDown(FailCountDownSeconds);
    m_isGameRetry = false;
}

void PlayingPanel::ResetRunCounters() {
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeMusicScore(-data->MusicScore());
    data->OnChangeAddDiamondNum(true);
}

// ---------------------------------------------------------------- background return

void PlayingPanel::OnApplicationPauseNotity() {
    // The ad callbacks act on the fail countdown, so they are set only while that screen is up.
    if (m_PanelType != PanelTypeT::GameFail) return;
    BrovikADManager* ads = BrovikADManager::instance;
    if (!ads) return;
    ads->onNativeOpen.Set(engine::MakeAction<&PlayingPanel::OnNativeAdOpen>(this));
    ads->onNativeClose.Set(engine::MakeAction<&PlayingPanel::OnNativeAdClose>(this));
}

void PlayingPanel::OnNativeAdOpen() {
    TimeMgr* timers = TimeMgr::Instance();
    auto countDown = engine::MakeAction<&PlayingPanel::CountDown>(this);
    // Pausing keeps the task and the seconds left, so OnNativeAdClose can carry on from the same
    // number.
    if (timers && timers->ContainsTask(countDown)) timers->PauseTask(countDown);
}

void PlayingPanel::OnNativeAdClose() {
    TimeMgr* timers = TimeMgr::Instance();
    auto countDown = engine::MakeAction<&PlayingPanel::CountDown>(this);
    if (timers) {
        // A countdown that still exists is resumed. If it is gone but seconds remain on the fail
        // screen, a new one is added that goes on from the stored number, without the opening
        // sound: with 4 left, its first tick shows 3.
        if (timers->ContainsTask(countDown))
            timers->ResumeTask(countDown);
        else if (m_GameFailCountDown > 0 && m_PanelType == PanelTypeT::GameFail)
            timers->AddTask(kCountDownStep, true, countDown);
    }
    if (BrovikADManager* ads = BrovikADManager::instance) ads->ShowBannerView();
}

// ---------------------------------------------------------------- skin strip

void PlayingPanel::OnStoreBtn() { OnStorePanel(true); }

void PlayingPanel::OnCloseReadyStoreNotify() { OnStorePanel(false); }

void PlayingPanel::OnStorePanel(bool show) {
    m_StoreShown = show;
    if (!m_Ctrl) return;
    if (engine::RectTransform* strip = m_Ctrl->ReadyStorePanel) {
        IReadyStorePanel* picker = nullptr;
        // The strip's picker is known only by its interface, so the components are searched until
        // one implements it. A strip without a picker is simply shown or hidden by scale.
        for (const auto& c : strip->GetGameObject()->Components())
            if ((picker = dynamic_cast<IReadyStorePanel*>(c.get()))) break;
        if (picker)
            picker->OnShowPanel(show);
        else
            Show(strip, show);
    }
    // The lower part of the ready screen and the strip take turns: one is hidden while the other
    // shows.
    Show(m_Ctrl->ReadyDownImageObj, !show);
    Show(m_Ctrl->ReadyDownTextObj, !show);
}

// ---------------------------------------------------------------- analytics

void PlayingPanel::SendSongEvent(const std::string& name, const char* key, int value) {
    // Device songs (id 0) are not reported.
    if (m_CurMusicData.id <= 0) return;
    NetworkManager::LogParams params{{"song_id", m_CurMusicData.id}};
    // Without a key the value is ignored and only the song id is sent.
    if (key) params.emplace_back(key, value);
    if (NetworkManager* net = NetworkManager::Instance()) net->OnLogEvent(name, params);
}

}  // namespace dravo
