#pragma once
// The store's preview of the selected skin: the model bouncing in place in front of the preview
// camera, without its trail, turning slowly so every side of the skin shows.
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/ActorEntityBase.h"

namespace dravo {

class EmptyActorEntity : public ActorEntityBase {
public:
    // At the placement's origin, bouncing, trail hidden.
    void OnInit(TableRef table) override;
    // Stops the bounce, shows the trail again and goes back to the pool.
    void DestroyObj() override;

    float y = 0.45f;
    float time = 0.4f;
    engine::Ease UpEase = engine::Ease::OutCubic;
    engine::Ease DownEase = engine::Ease::InCubic;
    engine::LoopType LoopType = engine::LoopType::Yoyo;
    engine::Transform* m_EffectTrans = nullptr;
    engine::Sequence m_Sq;
    // Degrees a second about the vertical.
    float m_TurnSpeed = 50.0f;
    float m_Turn = 0.0f;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace dravo
