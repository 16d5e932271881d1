#pragma once
// Moves the actor: a flight per jump whose time is the next platform's distance over the road speed,
// sideways steering by dragging, the fall after a missed landing, skin changes in the run and the
// store's bouncing preview of the selected skin.
#include <memory>

#include <glm/glm.hpp>

#include "data/ActorData.h"
#include "game/BaseGameCtrl.h"
#include "game/PlatformServices.h"

namespace engine {
class Camera;
class RenderTexture;
class Transform;
}  // namespace engine

namespace dravo {

class ActorEntity;
class EmptyActorEntity;
class GameDataMgr;
class NoteEntityBase;

class ActorCtrl : public BaseGameCtrl, public IActorLocator, public ITrackActor {
public:
    // How the current flight moves the actor.
    enum class JumpKind { Plain, Oblique, Spiral };

    // Creates the actor in the skin of the row (an ActorTable) at the source position, then calls back;
    // without a pooled model of that skin it logs and does not call back.
    void OnInit(TableRef table, engine::Action<> callBack) override;
    // Hands the actor back to the pool.
    void OnDestroyObj() override;
    // Replaces the actor by a new one of the record's skin, under parent at the world position.
    void OnCreateActorObj(const ActorTable& record, engine::Transform* parent, const glm::vec3& position);

    // Event handlers.
    void RigiJump(NoteEntityBase* from, NoteEntityBase* to, bool continuing);
    void OnChangeActorObj(int skinId);
    void UnlockActor(int skinId) { OnChangeActorObj(skinId); }
    void OnChangeSelectedActor(bool isPlaying);
    void OnGameRevive(int scoreId);
    void OnGameRetryNotity();
    void OnCloseStorePanelRtNotify();

    // What the track asks of the actor.
    bool HasActor() const override { return CurPlayerEntity != nullptr; }
    void OnGameFail() override;
    void OnInitPosY(float y) override;
    glm::vec3 ActorPosition() const override;

    // The game root's skin preview image, drawn by m_RtCamera while the store shows the preview.
    void SetPreviewTarget(std::shared_ptr<engine::RenderTexture> target) { m_ActorRt = std::move(target); }
    const std::shared_ptr<engine::RenderTexture>& PreviewTarget() const { return m_ActorRt; }

    // One frame of the run (Update calls it while the run is playing).
    void OnFrame(float dt);
    // g = -2 × ActorMaxY / T², kept between MaxGravity and 0.
    static float JumpGravity(float flightTime);

    // The motion state is read by tests and the autoplay driver.
    ActorEntity* CurPlayerEntity = nullptr;
    int ActorId = 0;
    bool m_IsJump = false;
    bool m_ContinueJump = false;
    float m_JumpTime = 0.0f;
    float m_time = 0.0f;
    glm::vec3 m_RotateAxis{1.0f, 0.0f, 0.0f};
    float vY = 0.0f, vZ = 0.0f, vR = 0.0f;
    float m_Gravity = -9.8f;
    NoteEntityBase* m_NextEntity = nullptr;
    EmptyActorEntity* m_EmptyActorEntity = nullptr;
    // Set up with the scene: where the preview actor stands and the camera that films it.
    engine::Transform* m_EmptyActorEntityParent = nullptr;
    engine::Camera* m_RtCamera = nullptr;
    bool m_IsGmaeFail = false;
    GameDataMgr* m_GameDataMgr = nullptr;
    IGameClock* m_GameRoot = nullptr;
    glm::vec3 _workingPos{0.0f};
    glm::vec3 m_SourcePos{0.0f, 0.43f, 0.0f};
    JumpKind m_JumpKind = JumpKind::Plain;
    // The actor's turn about m_RotateAxis on spirals, in degrees (kept unwrapped across a spiral).
    float m_RotateAngle = 0.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void AdvanceJump(float dt);
    void AdvanceFall(float dt);
    void SetRotateAngle(float degrees);
    void ResetMotion();
    // The last jump of the song is over: the run ends.
    void OnEndGameTask();
    void CancelEndGameTask();
    float NoteMoveSpeed() const;

    // The skin the run was set up with (a retry starts again in it).
    ActorTable m_ActorTable;
    std::shared_ptr<engine::RenderTexture> m_ActorRt;
    bool m_EndGameTaskPending = false;
};

}  // namespace dravo
