/*
 * Listens to the game's events and turns them into the figures of one run. Judgements and landing
 * errors add up while the song plays, and score, stars and diamonds are copied from GameDataMgr
 * when the run ends or fails. Update counts frames and watches for the settlement screen after
 * OnEndGame. SummaryJson can be called at any point and reports what has been gathered so far.
 */
#include "game/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "game/GameRoot.h"
#include "game/NoteEntity.h"
#include "game/PlatformServices.h"
#include "game/SettlementPanel.h"
#include "ui/UIManager.h"

namespace dravo {

const char* RunRecorder::ResultText(Result r) {
    switch (r) {
        case Result::Settled: return "settled";
        case Result::Failed: return "failed";
        case Result::Exited: return "exited";
        // A run still going has no text of its own and is reported as "exited" by the return
        // below.
        case Result::Running: break;
    }
    return "exited";
}

std::string RunRecorder::SummaryJson() const {
    // The ordered type keeps the keys in the order they are added, so the line has a fixed layout.
    nlohmann::ordered_json j;
    j["song"] = song;
    j["records"] = records;
    j["perfect"] = perfect;
    j["great"] = great;
    j["miss"] = miss;
    j["score"] = score;
    j["stars"] = stars;
    j["diamonds"] = diamonds;
    j["result"] = ResultText(result);
    j["frames"] = frames;
    j["fps"] = fps;
    // Without landings the mean is 0 instead of a division by zero. Both errors are rounded to
    // three decimals: 12.34567 becomes 12.346.
    double mean = landings > 0 ? landingErrorSumMs / landings : 0.0;
    j["landing_error_ms"] = {{"mean", std::round(mean * 1000.0) / 1000.0},
                             {"max", std::round(landingErrorMaxMs * 1000.0) / 1000.0}};
    return j.dump();
}

void RunRecorder::OnEnable() {
    m_Subscriptions = {
        EventManager::OnUpdatesScore.Subscribe(engine::MakeAction<&RunRecorder::OnUpdatesScore>(this)),
        EventManager::OnJump.Subscribe(engine::MakeAction<&RunRecorder::OnJump>(this)),
        EventManager::OnGameFail.Subscribe(engine::MakeAction<&RunRecorder::OnGameFail>(this)),
        EventManager::OnEndGame.Subscribe(engine::MakeAction<&RunRecorder::OnEndGame>(this)),
        EventManager::OnExitGame.Subscribe(engine::MakeAction<&RunRecorder::OnExitGame>(this)),
        EventManager::OnBeginGame.Subscribe(engine::MakeAction<&RunRecorder::OnBeginGame>(this)),
        EventManager::OnGameRetryNotity.Subscribe(engine::MakeAction<&RunRecorder::OnGameRetryNotity>(this))
    };
}

void RunRecorder::OnDisable() {
    // The handles are released and then forgotten, so that enabling again starts from an empty
    // list and no event is heard twice.
    for (const IReleasePtr& s : m_Subscriptions) s->Release();
    m_Subscriptions.clear();
}

void RunRecorder::Update() {
    // Counted before the early return, so it goes up on every update. Events raised between two
    // updates share one value, which OnGameFail relies on.
    ++frames;
    // The run is settled once the settlement screen can be seen.
    if (!ended || result != Result::Running) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->GetOpenPanel<SettlementPanel>()) result = Result::Settled;
}

void RunRecorder::ResetCounts() {
    perfect = great = miss = 0;
    landings = 0;
    landingErrorSumMs = landingErrorMaxMs = 0.0;
}

void RunRecorder::OnBeginGame() {
    ResetCounts();
    if (GameRoot* root = GameRoot::Instance(); root && root->m_Music) {
        song = root->m_CurMusicName;
    } else if (const MusicData* current = MusicListDataMgr::Instance()->CurPlayingMusicData()) {
        song = std::to_string(current->id);
    }
    ended = false;
    result = Result::Running;
    MusicListDataMgr* list = MusicListDataMgr::Instance();
    // Without a score list, records keeps its former value.
    if (const auto* scores = list->CurMusicScoreList()) records = static_cast<int>(scores->size());
}

// Clears only the judgements and landing errors; result and ended are reset by the next
// OnBeginGame.
void RunRecorder::OnGameRetryNotity() { ResetCounts(); }

void RunRecorder::OnUpdatesScore(GlobalEnum::ScoreState state) {
    switch (state) {
        case GlobalEnum::ScoreState::Perfect: ++perfect; break;
        case GlobalEnum::ScoreState::Great: ++great; break;
        case GlobalEnum::ScoreState::Miss:
            ++miss;
            // Remembers the frame, so that a failure in the same frame isn't counted as a second
            // miss.
            m_MissFrame = frames;
            break;
        case GlobalEnum::ScoreState::None: break;
    }
}

// Raised right after a landing check, with the platform landed on: its own start time is when
// the actor should have arrived.
void RunRecorder::OnJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing) {
    (void)to;
    (void)continuing;
    IGameClock* clock = IGameClock::Current;
    // A platform without a positive record id has no time to measure against.
    if (!from || !clock || from->ScoreId <= 0) return;
    // A spiral is landed on once, on its first step; the other steps are a chain within it.
    auto* note = dynamic_cast<NoteEntity*>(from);
    if (from->NoteType() == static_cast<int32_t>(GlobalEnum::NoteType::ScrewPlatform) && note && !note->is_FirstScrew)
        return;
    const MusicScore* record = MusicListDataMgr::Instance()->OnGetScoreById(from->ScoreId);
    int st = record ? record->st : from->mScoreTable.st;
    // The clock is in seconds and st in milliseconds. At 12.53 s against an st of 12500 the error
    // is 30 ms, and landing 30 ms early gives the same figure.
    double errorMs = std::fabs(static_cast<double>(clock->GameTimer()) - st / 1000.0) * 1000.0;
    landingErrorSumMs += errorMs;
    landingErrorMaxMs = std::max(landingErrorMaxMs, errorMs);
    ++landings;
}

void RunRecorder::TakeFigures() {
    GameDataMgr* data = GameDataMgr::Instance();
    score = data->MusicScore();
    stars = data->StarNum();
    diamonds = data->AddDiamondNum();
}

void RunRecorder::OnGameFail(int scoreId) {
    (void)scoreId;
    // Copied now, so the summary doesn't depend on GameDataMgr keeping the run's values.
    TakeFigures();
    // A barrier that takes the last life was judged already; a fall off the road was not.
    if (m_MissFrame != frames) ++miss;
    // A result already decided is not overwritten.
    if (result == Result::Running) result = Result::Failed;
}

void RunRecorder::OnEndGame() {
    TakeFigures();
    // Only marks the end; Update turns it into Settled once the settlement panel is open.
    ended = true;
}

void RunRecorder::OnExitGame() {
    // Leaving a ready screen before any run began is navigation, not the end of a run.
    if (began && result == Result::Running) result = Result::Exited;
}

}  // namespace dravo
