#pragma once
// The process-wide events. Each is created once, before any code runs (constant-initialised, so
// no start-up order matters), and is never replaced. Payloads are passed by value, so a handler
// may change whatever the raiser passed from (close a panel, rebuild a list) without touching
// what later handlers receive.
#include <string>
#include <tuple>

#include <glm/vec3.hpp>

#include "core/GlobalEnum.h"
#include "core/events/FEvent.h"

namespace engine {
class GameObject;
}

namespace dravo {

class NoteEntityBase;
class AudioFile;

struct EventManager {
    // from, to, continuing
    static inline constinit FEvent<NoteEntityBase*, NoteEntityBase*, bool> OnJump;
    // score id of the platform the actor stands on
    static inline constinit FEvent<int> OncomputedJumpDis;
    // loaded count / total count
    static inline constinit FEvent<float> OnLoading;
    static inline constinit FEvent<> OnLoadingFinishNotity;
    static inline constinit FEvent<> OnBeginGame;
    static inline constinit FEvent<> OnPauseGame;
    static inline constinit FEvent<> OnResumeGame;
    static inline constinit FEvent<> OnEndGame;
    // score id of the platform where the run failed
    static inline constinit FEvent<int> OnGameFail;
    // score id of the failed platform
    static inline constinit FEvent<int> OnGameRevive;
    static inline constinit FEvent<> OnExitGame;
    static inline constinit FEvent<GlobalEnum::ScoreState> OnUpdatesScore;
    static inline constinit FEvent<> OnChangeColor;
    static inline constinit FEvent<> OnSceneFeedback;
    // skin id
    static inline constinit FEvent<int> OnChangeActorObj;
    // screen x of the collected star
    static inline constinit FEvent<float> OnUpdateStarObj;
    // song id
    static inline constinit FEvent<int> OnChangeLevel;
    static inline constinit FEvent<int> OnChangeDefaultLevel;
    static inline constinit FEvent<int> OnSwitchSongsToPlay;
    // the actor's scene object
    static inline constinit FEvent<engine::GameObject*> OnSetCameraFollow;
    static inline constinit FEvent<> OnChangeDiamondNotify;
    static inline constinit FEvent<> OnChangeScoreNumNotity;
    static inline constinit FEvent<> OnChangeStarNumNotify;
    // true: dress the run's actor in the selected skin; false: show it in the store preview
    static inline constinit FEvent<bool> OnChangeSelectedActor;
    static inline constinit FEvent<> OnCloseStorePanelRtNotify;
    // skin id
    static inline constinit FEvent<int> UnlockActor;
    static inline constinit FEvent<> OnChangeLife;
    static inline constinit FEvent<> OnChangeMaxLifeNum;
    static inline constinit FEvent<> OnOpenSearchPanel;
    static inline constinit FEvent<> OnCloseSearchPanel;
    // gold target, diamond target (world positions)
    static inline constinit FEvent<glm::vec3, glm::vec3> OnGoldAndDiamondPosNotity;
    static inline constinit FEvent<> OnGameRetryNotity;
    static inline constinit FEvent<> OnApplicationPauseNotity;
    static inline constinit FEvent<> OnChangeLanguageNotify;
    static inline constinit FEvent<> OnMusicListScrolled;
    static inline constinit FEvent<> OnLoadMusicIconNotify;
    static inline constinit FEvent<> OnScrewPlatShortNotify;
    static inline constinit FEvent<> OnPlayMusicLineNotify;
    static inline constinit FEvent<> OnCloseReadyStoreNotify;
    static inline constinit FEvent<> OnPauseLoadingNotify;
    // always 1
    static inline constinit FEvent<int> OnLoadingFinishByTimeNotify;
    // text id of the question
    static inline constinit FEvent<int> OnChatSendQuestionNotify;
    // text id of the answer
    static inline constinit FEvent<int> OnChatSendAnswerNotify;
    static inline constinit FEvent<> OnCloseMainPanelNotify;
    static inline constinit FEvent<> OnChatSingerNotify;
    static inline constinit FEvent<> OnCloseChatNotificationNotify;
    // the device audio file to play
    static inline constinit FEvent<AudioFile> OnGoToLocalMusicNotify;
    // the current song id in decimal
    static inline constinit FEvent<std::string> OnChangeGameBeginMusicNameNotify;
    // score id
    static inline constinit FEvent<int> OnReturnPlatformNotify;

    // Every event above, in order.
    static auto All() {
        return std::tie(OnJump, OncomputedJumpDis, OnLoading, OnLoadingFinishNotity, OnBeginGame, OnPauseGame,
                        OnResumeGame, OnEndGame, OnGameFail, OnGameRevive, OnExitGame, OnUpdatesScore, OnChangeColor,
                        OnSceneFeedback, OnChangeActorObj, OnUpdateStarObj, OnChangeLevel, OnChangeDefaultLevel,
                        OnSwitchSongsToPlay, OnSetCameraFollow, OnChangeDiamondNotify, OnChangeScoreNumNotity,
                        OnChangeStarNumNotify, OnChangeSelectedActor, OnCloseStorePanelRtNotify, UnlockActor,
                        OnChangeLife, OnChangeMaxLifeNum, OnOpenSearchPanel, OnCloseSearchPanel,
                        OnGoldAndDiamondPosNotity, OnGameRetryNotity, OnApplicationPauseNotity, OnChangeLanguageNotify,
                        OnMusicListScrolled, OnLoadMusicIconNotify, OnScrewPlatShortNotify, OnPlayMusicLineNotify,
                        OnCloseReadyStoreNotify, OnPauseLoadingNotify, OnLoadingFinishByTimeNotify,
                        OnChatSendQuestionNotify, OnChatSendAnswerNotify, OnCloseMainPanelNotify, OnChatSingerNotify,
                        OnCloseChatNotificationNotify, OnGoToLocalMusicNotify, OnChangeGameBeginMusicNameNotify,
                        OnReturnPlatformNotify);
    }

    // Empties every event's handler list, so a test starts from a quiet catalogue.
    static void ResetAll();
    // Handlers subscribed across the whole catalogue.
    static size_t TotalHandlerCount();
};

}  // namespace dravo
