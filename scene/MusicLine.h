#pragma once
// The stripe that rises out of the road once the run has earned its second star, in the stripe colour
// of the current colour set. Low-end devices never show it.
#include <optional>

#include "data/GameTables.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace dravo {

class MusicLine : public engine::Component {
public:
    static constexpr float kRiseHeight = 1.2f;
    static constexpr float kRiseTime = 3.0f;

    engine::MeshRenderer* m_Mesh = nullptr;
    int _StripeColor = -1;
    int _MaxHeight = -1;
    std::optional<GameResTable> mGameResTable;
    engine::Color LineColor = engine::Color::White();
    engine::Material* m_Material = nullptr;
    bool iscanchange = true;

    void OnInit();
    void OnPlayMusicLineNotify();
    void OnChangeColor();
    void OnGameRetryNotity() { OnInit(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Tween m_Rise;
};

}  // namespace dravo
