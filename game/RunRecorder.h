#pragma once
// Watches one run and keeps its figures: the judgements, the run's score, stars and diamonds when
// it ended, how it ended, and how far each landing was from its record's time. The headless command
// line prints them as one JSON line; the whole-run tests read them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/GlobalEnum.h"
#include "core/events/IRelease.h"
#include "engine/scene/Component.h"

namespace dravo {

class NoteEntityBase;

class RunRecorder : public engine::Component {
public:
    enum class Result { Running, Settled, Failed, Exited };

    std::string song;
    int records = 0;
    int perfect = 0, great = 0, miss = 0;
    int score = 0, stars = 0, diamonds = 0;
    int landings = 0;
    double landingErrorSumMs = 0.0, landingErrorMaxMs = 0.0;
    int64_t frames = 0;
    int fps = 0;
    Result result = Result::Running;
    bool began = false;  // OnBeginGame heard
    bool ended = false;  // OnEndGame heard; settled once the settlement screen shows

    static const char* ResultText(Result r);
    std::string SummaryJson() const;

    // Event handlers.
    void OnUpdatesScore(GlobalEnum::ScoreState state);
    void OnJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing);
    void OnGameFail(int scoreId);
    void OnEndGame();
    void OnExitGame();
    void OnBeginGame();
    void OnGameRetryNotity();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void TakeFigures();
    void ResetCounts();
    int64_t m_MissFrame = -1;
    std::vector<IReleasePtr> m_Subscriptions;
};

}  // namespace dravo
