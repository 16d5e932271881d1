#include "game/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "content/MusicLoadPanel.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/log/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UiScreen.h"
#include "game/ActorCtrl.h"
#include "game/ActorEntity.h"
#include "game/GameRoot.h"
#include "game/MusicListScrollerData.h"
#include "game/NoteEntityBase.h"
#include "game/PlayingPanel.h"
#include "core/UIConst.h"
#include "ui/ListCellTemplate.h"
#include "ui/UIManager.h"

namespace dravo {

namespace {

// A landing is checked once the flight has this little left (the actor's own rule).
constexpr float kLandingSlack = 0.01f;

template <typename T>
std::shared_ptr<T> OpenPanel() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetOpenPanel<T>() : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer() : m_Driver(std::make_unique<engine::UIDriver>()) {}
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::OnEnable() {
    EventManager::OnJump.AddEventHandler(engine::MakeAction<&AutoPlayer::OnJump>(this));
    EventManager::OnEndGame.AddEventHandler(engine::MakeAction<&AutoPlayer::OnEndGame>(this));
    // Touches are fed at the start of a frame, where a backend's finger events arrive.
    m_Hook = engine::World::Instance().AddInputHook([this](float) {
        if (!Steer || (m_Stage != Stage::Playing && !SteerOnly)) return;
        GameRoot* root = GameRoot::Instance();
        if (!root || !root->BeginGame() || !root->ActorCtrl) return;
        ActorCtrl* actor = root->ActorCtrl;
        if (!actor->CurPlayerEntity) return;
        auto playing = OpenPanel<PlayingPanel>();
        if (!playing || playing->PanelType() != PlayingPanel::PanelTypeT::Playing) return;
        // A finger that came down on an interface element belongs to it: lift it and try again.
        engine::EventSystem* events = engine::EventSystem::Current();
        if (m_FingerDown && events && events->IsPointerOverGameObject(kFingerId)) ReleaseFinger();
        if (!m_FingerDown) {
            m_Finger = FreeSpot();
            engine::Input::PointerDown(kFingerId, m_Finger);
            m_FingerDown = true;
            return;
        }
        if (m_Target && !m_Chain && actor->m_IsJump) SteerTowards(m_Target->Position().z);
    });
}

void AutoPlayer::OnDisable() {
    EventManager::OnJump.RemoveEventHandler(engine::MakeAction<&AutoPlayer::OnJump>(this));
    EventManager::OnEndGame.RemoveEventHandler(engine::MakeAction<&AutoPlayer::OnEndGame>(this));
    engine::World::Instance().RemoveInputHook(m_Hook);
    ReleaseFinger();
}

void AutoPlayer::OnDestroy() { m_Driver->Cancel(); }

void AutoPlayer::OnJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing) {
    (void)from;
    m_Target = to;
    m_Chain = continuing;
}

void AutoPlayer::OnEndGame() {
    m_Target = nullptr;
    ReleaseFinger();
    m_Stage = Stage::Done;
}

void AutoPlayer::ReleaseFinger() {
    if (!m_FingerDown) return;
    engine::Input::PointerUp(kFingerId, m_Finger);
    m_FingerDown = false;
}

// A point of the lower screen that no interface element covers.
glm::vec2 AutoPlayer::FreeSpot() const {
    glm::vec2 screen = engine::UiScreen::Size();
    for (float fy : {0.3f, 0.2f, 0.4f, 0.5f, 0.1f}) {
        glm::vec2 p(screen.x * 0.5f, screen.y * fy);
        if (!engine::EventSystem::RaycastTop(p)) return p;
    }
    return glm::vec2(screen.x * 0.5f, screen.y * 0.3f);
}

// Drags so that the actor reaches targetZ by the landing check, a share of the way each frame.
void AutoPlayer::SteerTowards(float targetZ) {
    ActorCtrl* actor = GameRoot::Instance()->ActorCtrl;
    float speed = GameDataMgr::Instance()->ActorLeftMoveSpeed();
    float dt = engine::Time::DeltaTime();
    if (speed <= 0.0f || dt <= 0.0f) return;
    float remaining = actor->CurPlayerEntity->Postion().z - std::clamp(targetZ, -1.0f, 1.0f);
    float timeLeft = actor->m_JumpTime - actor->m_time - kLandingSlack;
    float framesLeft = std::max(1.0f, std::ceil(timeLeft / dt - 1e-4f));
    float pixels = remaining / framesLeft / (dt * speed);
    if (std::fabs(pixels) < 1e-4f) return;
    m_Finger.x += pixels;
    engine::Input::PointerMove(kFingerId, m_Finger);
}

void AutoPlayer::ChooseSong() {
    m_SongChosen = true;
    if (DeviceSong) {
        EventManager::OnGoToLocalMusicNotify.BroadCastEvent(*DeviceSong);
        return;
    }
    int id = 0;
    if (SongId) {
        id = *SongId;
    } else {
        // Nothing chosen and nothing started: the first song of the catalogue.
        const auto& songs = MusicListDataMgr::Instance()->AllMusicDatas();
        if (songs.empty()) return;
        id = songs.front().id;
    }
    EventManager::OnChangeLevel.BroadCastEvent(id);
}

bool AutoPlayer::ChooseOnHome() {
    if (DeviceSong) return ChooseDeviceFile();
    int id = SongId.value_or(0);
    if (id == 0) {
        const auto& songs = MusicListDataMgr::Instance()->AllMusicDatas();
        if (songs.empty()) return false;
        id = songs.front().id;
    }
    engine::GameObject* view = engine::UIDriver::Find("MusicListScroller");
    auto* list = view ? view->GetComponent<engine::RecyclingListView>() : nullptr;
    if (!list) return false;
    if (list->IsScrolling()) return false;
    const engine::UiRect box = engine::RectTransform::Of(view)->WorldRect();
    const glm::vec2 centre = box.Center();
    int row = -1;
    bool later = false;
    for (engine::ListCell* cell : list->ActiveCells()) {
        auto* song = FindCellPart<IMusicListCell>(cell->GetGameObject());
        if (!song || song->MusicId() != id) continue;
        engine::Transform* play = cell->GetTransform().Find("BgRect/PlayBtn");
        if (play && engine::UIDriver::IsTappable(play->GetGameObject())) return m_Driver->Tap(play->GetGameObject());
        // In the list but covered (under the title bar, or cut by the view's edge).
        row = cell->DataIndex();
        later = engine::UIDriver::ScreenCenter(cell->GetGameObject()).y < centre.y;
    }
    // Not in the list at all, or never reached: chosen as a list's play button would.
    constexpr int kMaxScrolls = 200;
    if (++m_Scrolls > kMaxScrolls || !MusicListDataMgr::Instance()->GetMusicDataById(id)) {
        engine::Log::Warning("autoplay: song " + std::to_string(id) + " not found in the song list; starting it directly");
        ChooseSong();
        return true;
    }
    // The song's row, from the rows the list shows or, when off screen, from the catalogue order.
    if (row < 0) {
        const auto& songs = MusicListDataMgr::Instance()->AllMusicDatas();
        auto it = std::find_if(songs.begin(), songs.end(), [id](const MusicData& m) { return m.id == id; });
        row = static_cast<int>(it - songs.begin());
        later = row > list->EndIndex();
    }
    // A drag of a third of the view towards the row: a finger moving up shows later rows.
    const float step = box.Size().y / 3.0f * (later ? 1.0f : -1.0f);
    m_Driver->Drag(centre - glm::vec2(0.0f, step / 2.0f), centre + glm::vec2(0.0f, step / 2.0f), 8);
    return false;
}

// The song list's device-music row, then the file's row in the device-music list, as a player taps
// them; the list is scrolled until the file's row shows.
bool AutoPlayer::ChooseDeviceFile() {
    constexpr int kMaxTries = 200;
    if (++m_Scrolls > kMaxTries) {
        engine::Log::Warning("autoplay: " + DeviceSong->path + " not found in the device-music list; starting it directly");
        ChooseSong();
        return true;
    }
    if (!UIManager::Instance()->IsOpenByName(UIConst::LocalSearchPanel)) {
        if (m_OpenedDeviceList) return false;  // the fetch is on its way
        engine::GameObject* row = engine::UIDriver::Find("OpenLocalPanelItem");
        engine::Transform* open = row ? row->GetTransform().Find("OpenBtn") : nullptr;
        if (open && engine::UIDriver::IsTappable(open->GetGameObject())) {
            m_OpenedDeviceList = m_Driver->Tap(open->GetGameObject());
            return false;
        }
        // The row is the list's second: back to the top.
        if (engine::GameObject* top = engine::UIDriver::Find("TopBtn"); top && engine::UIDriver::IsTappable(top))
            m_Driver->Tap(top);
        else if (engine::GameObject* view = engine::UIDriver::Find("MusicListScroller"))
            m_Driver->Drag(view, glm::vec2(0.0f, -engine::RectTransform::Of(view)->WorldRect().Size().y / 3.0f), 8);
        return false;
    }
    engine::GameObject* view = engine::UIDriver::Find("SongList");
    auto* list = view ? view->GetComponent<engine::RecyclingListView>() : nullptr;
    if (!list || list->IsScrolling()) return false;
    for (engine::ListCell* cell : list->ActiveCells()) {
        auto* file = FindCellPart<IAudioFileCell>(cell->GetGameObject());
        if (!file || file->File().path != DeviceSong->path) continue;
        engine::Transform* play = cell->GetTransform().Find("BgRect/PlayBtn");
        if (play && engine::UIDriver::IsTappable(play->GetGameObject())) return m_Driver->Tap(play->GetGameObject());
    }
    // Further down the list: a finger moving up shows later rows.
    if (list->CellCount() == 0) return false;
    m_Driver->Drag(view, glm::vec2(0.0f, engine::RectTransform::Of(view)->WorldRect().Size().y / 3.0f), 8);
    return false;
}

void AutoPlayer::Update() {
    GameRoot* root = GameRoot::Instance();
    if (SteerOnly || !root || m_Driver->Busy()) return;
    switch (m_Stage) {
        case Stage::WaitStartUp: {
            if (!root->StartedUp() || OpenPanel<MusicLoadPanel>()) return;
            auto playing = OpenPanel<PlayingPanel>();
            const MusicData* song = MusicListDataMgr::Instance()->CurPlayingMusicData();
            bool wanted = !DeviceSong && (!SongId || (song && song->id == *SongId && !root->m_Music));
            if (playing && wanted) {
                m_Stage = Stage::WaitReady;
                return;
            }
            if (playing) {
                // Another song is on the ready screen: back home, then choose ours.
                // The button shows a frame or two after the panel opens; wait for it without a warning.
                engine::GameObject* back = engine::UIDriver::Find("ReadyPanelBackHomeBtn");
                if (playing->PanelType() == PlayingPanel::PanelTypeT::Ready && back && m_Driver->Tap(back))
                    m_LeftGuideSong = true;
                return;
            }
            if (!m_SongChosen && UIManager::Instance()->IsOpenByName(UIConst::UIMainPanel)) {
                m_Stage = Stage::ChooseOnHome;
                return;
            }
            // Until the guide is done the game starts its first song by itself; choosing another
            // one before that song's ready screen shows would be lost under its loading screen.
            PlayerDataMgr* save = PlayerDataMgr::Instance();
            if (!m_SongChosen && !m_LeftGuideSong && (save->FirstLogin() || !save->IsGuide())) return;
            // The home screen comes next; a game without one is given the song directly.
            constexpr float kHomeWait = 10.0f;
            if (!m_SongChosen && (m_HomeWait += engine::Time::DeltaTime()) < kHomeWait) return;
            if (!m_SongChosen) {
                ChooseSong();
                m_Stage = Stage::WaitReady;
            }
            return;
        }
        case Stage::ChooseOnHome:
            if (ChooseOnHome()) {
                m_SongChosen = true;
                m_Stage = Stage::WaitReady;
            }
            return;
        case Stage::WaitReady: {
            auto playing = OpenPanel<PlayingPanel>();
            if (!playing || playing->PanelType() != PlayingPanel::PanelTypeT::Ready) return;
            engine::GameObject* start = engine::UIDriver::Find("GameBeginBtn");
            if (!start || !engine::UIDriver::IsTappable(start)) return;
            m_Driver->Tap(start);
            m_Stage = Stage::Playing;
            return;
        }
        case Stage::Playing:
        case Stage::Done: return;
    }
}

}  // namespace dravo
