#pragma once
// The track: turns the current song's score into the road of platforms the actor jumps along. It
// places each record from its time and lateral value, builds the platform kind the record names, keeps
// a rolling window of records ahead of the actor, picks the platform under the actor and the next one
// after each landing, returns passed platforms to the pool, puts the road back after a revive and
// recolours the plain platforms' shared material with the colour scheme.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "data/GameTables.h"
#include "data/MusicData.h"
#include "engine/render/Material.h"
#include "game/BaseGameCtrl.h"
#include "game/PlatformServices.h"

namespace engine {
class GameObject;
class Mesh;
class Transform;
}  // namespace engine

namespace dravo {

class NoteEntity;
class NoteEntityBase;

class NoteCtrl : public BaseGameCtrl, public INotePlatformHost {
public:
    // One point of a spiral: where a step stands and how it is turned (Euler degrees).
    struct SpiralPoint {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f};
    };

    static constexpr float kSpiralRadius = 1.5f;
    static constexpr int kStressMeshCount = 20;
    static constexpr int kRoundMeshCount = 40;
    static constexpr float kShortLandRangeSq = 0.7f;
    static constexpr float kLongLandRangeSq = 6.76f;  // 2.6 units
    static constexpr float kObliqueAngle = 45.0f;
    static constexpr float kObliqueLift = 0.25f;
    static constexpr float kObliqueActorY = 0.125f;
    static constexpr float kDiamondArcLift = 0.4f;
    static constexpr float kDiamondOnLongY = 0.5f;
    static constexpr float kDiamondOnLongInset = 0.2f;

    // Builds the start of the road from the current score, then calls callBack. table must be the
    // run's GameResTable.
    void OnInit(TableRef table, engine::Action<> callBack) override;
    // Every platform of the run back to the pool.
    void OnDestroyObj() override;

    // Placement of a score record (time in ms, offset in s) on the road.
    float OnCalculateX(float scoreT, float offset = 0.0f) const;
    float OnCalculateZ(float p) const;
    glm::vec3 OnGetScorePoint(float scoreT, float p, float offset = 0.0f) const;
    // count + 1 points of one full turn from start to end; nothing for a count of 0 or less.
    static std::vector<SpiralPoint> GenerateSpiral(const glm::vec3& start, const glm::vec3& end, float radius,
                                                   int count);

    // INotePlatformHost
    std::shared_ptr<engine::Mesh> OnGetShareMesh(bool isStress) override;
    std::shared_ptr<engine::Material> ShareMaterial() const override { return m_ShareMaterial; }
    // The scene's ring meshes and shared material; set before the first run (Awake loads the packaged
    // ones when none were given).
    void SetShareMaterial(std::shared_ptr<engine::Material> material) { m_ShareMaterial = std::move(material); }

    // Event handlers.
    void OncomputedJumpDis(int curNoteId);
    void OnGameRevive(int scoreId);
    void OnScrewPlatShortNotify();
    void OnEndGameNotify();
    void OnChangeColor();
    void OnReturnPlatformNotify(int id);

    void OnChangeColorByTime(float time);
    void OnChachStressMesh();
    // The next record of the score, built at the far end of the road (platforms now fly in).
    void OnCreateNote();

    // The platform under the actor for a landing on curNoteId; nothing when the actor missed it.
    NoteEntityBase* GetCurPlatform(int curNoteId) const;
    // The platform the actor jumps to from current (a platform of curNoteId); continuing says the jump
    // chains on from this one (spiral steps, runs of tilted platforms).
    NoteEntityBase* GetNextPlatform(int curNoteId, NoteEntityBase* current, bool& continuing);
    bool InThePlatfrom(const NoteEntityBase* platform) const;

    // Read-only views for the game root and tests.
    const std::map<int, std::vector<NoteEntityBase*>>& AllPlatformDic() const { return m_AllPlatformDic; }
    int CreateIndex() const { return m_CreateIndex; }
    int ScrewPlatformIndex() const { return m_ScrewPlatformIndex; }
    int CreateScrewPlatformIndex() const { return m_CreateScrewPlatformIndex; }
    int ScrewPlatPoolNum() const { return m_ScrewPlatPoolNum; }
    bool IsIdle() const { return m_IsIdle; }
    const GameResTable& ResTable() const { return m_ResTable; }
    const NoteTable& NoteLook() const { return mResTable; }
    size_t StressMeshQueueCount() const { return mesheStressQueue.size(); }
    size_t MeshQueueCount() const { return mesheQueue.size(); }
    const std::string& CachedRoundMeshName() const { return msedhName; }

    const std::string diamondName = "30001";
    const int m_InitNum = 8;
    const int m_CreateScrewPlatformCount = 8;
    // Ring meshes of the platforms' rim, looked up by name; the sixth is the accent ring.
    std::vector<std::shared_ptr<engine::Mesh>> RoundMeshes;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CreateNoteObj(const MusicScore& record);
    NoteEntity* CreatePlatform(const std::string& poolName, const MusicScore& record, bool registerIt = true);
    void CreateNormal(const MusicScore& record);
    void CreateDiamondBetweenTwoScore(const MusicScore& record);
    void CreateScrewPlatform(const MusicScore& record);
    void CreateLengthPlatform(const MusicScore& record);
    void CreateSwayNote(const MusicScore& record);
    void CreateOblique(const MusicScore& record);
    void CreateLengthPlatformAndDiamonds(const MusicScore& record);
    void CreateObstructed(const MusicScore& record);
    void CreateAccentNote(const MusicScore& record);
    // A diamond from the pool, a child of platform, at a world or local position.
    engine::GameObject* CreateDiamond(NoteEntityBase* platform, const glm::vec3& position, bool local);
    void SetState(NoteEntity* note) const;
    float EntryOffset() const;
    // Where a record starts out when it is built: in place at set-up, at the fly-in distance later.
    glm::vec3 EntryPoint(float scoreT, float p) const;
    // Returns the entities of one record (and the diamonds still standing on them) to the pool.
    void ReturnRecord(int id, std::vector<NoteEntityBase*>& list);
    std::shared_ptr<engine::Mesh> RoundMeshNamed(const std::string& name) const;
    void LoadSceneResources();

    GameResTable m_ResTable;
    int m_CreateIndex = 0;
    bool isRepetPlat = false;
    int m_ScrewPlatformIndex = 0;
    int m_CreateScrewPlatformIndex = 0;
    int m_ScrewPlatPoolNum = 0;
    std::map<int, std::vector<NoteEntityBase*>> m_AllPlatformDic;
    bool m_IsIdle = false;
    NoteTable mResTable;
    std::deque<std::shared_ptr<engine::Mesh>> mesheStressQueue, mesheQueue;
    std::shared_ptr<engine::Material> m_ShareMaterial;
    int m_Color = engine::ShaderProperty::ToID("_Color");
    int m_EmissionColor = engine::ShaderProperty::ToID("_EmissionColor");
    std::string msedhName = "Pedal_Round";

    // Platforms keep a reference to the record they were set up with: the start record and the spiral
    // steps' own copies live here while their platforms are on the road.
    MusicScore m_StartRecord;
    std::map<int, std::deque<MusicScore>> m_StepRecords;
    // Diamonds placed for a record, handed back with it unless collected first.
    struct PlacedDiamond {
        engine::GameObject* obj;
        engine::Transform* parent;
    };
    std::map<int, std::vector<PlacedDiamond>> m_DiamondDic;
};

}  // namespace dravo
