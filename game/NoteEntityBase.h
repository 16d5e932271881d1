#pragma once
// The common part of every pooled road entity set up from a score record: the record, the run's game
// resource row with its effect ids, and the body renderers under "None_".
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "data/GameTables.h"
#include "data/MusicData.h"
#include "game/Entity.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace dravo {

class NoteEntityBase : public Entity {
public:
    void OnInit(TableRef table) override;
    // A landing on this entity; the kinds judge it.
    virtual void OnJumpTrigger(bool isAddScore) { (void)isAddScore; }

    glm::vec3 Position() const;
    glm::vec3 Angles() const;
    // The body's size along z (the long platform's length).
    float LenghtZ() const;
    int32_t NoteType() const { return mScoreTable.t; }

    MusicScore mScoreTable;
    int32_t ScoreId = 0;
    engine::MeshRenderer* mPedalMR = nullptr;
    engine::MeshRenderer* mPedalClick = nullptr;
    engine::MeshRenderer* mPedalRound = nullptr;
    NoteTable mResTable;
    GameResTable mGameResTable;
    std::vector<int32_t> normal_note_fx_id, long_note_fx_id, note_actor_fx_id, note_unbelievable_fx_id,
        note_accent_fx_id;
    int32_t mAnimType = 0;
    engine::Transform* m_transform = nullptr;

protected:
    void Awake() override;
    // Finds the body renderers once (pooled copies may be set up before they first wake).
    void CollectParts();
    bool m_PartsCollected = false;
};

}  // namespace dravo
