#pragma once
// The themed scene of a level: two backdrop layers that cross-fade between colour sets, the road,
// buildings and sprite decorations, all following the scene row's render setting of the current
// colour index.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "scene/SenceEntityBase.h"

namespace dravo {

class MoonSenceEntity : public SenceEntityBase {
public:
    MoonSenceEntity();

    void OnInit(TableRef table) override;
    void DestroyObj() override;

    // Applies the current colour set at once (first placement, retry).
    void InitColor();

    void OnGameRetryNotity() override;
    void OnSceneFeedback() override;
    void OnChangeColor() override;
    virtual void OnSetFog(const engine::Color& color);

    engine::MeshRenderer* m_BackDropMesh_Back = nullptr;
    engine::MeshRenderer* m_BackDropMesh_Front = nullptr;
    engine::MeshRenderer* m_RoadMesh = nullptr;
    std::vector<engine::Renderer*> m_Builiding;
    std::vector<engine::SpriteRenderer*> m_SrList;
    std::map<std::string, std::shared_ptr<engine::Material>> m_MatDic;
    bool m_HasRoadLight = true;
    engine::Color m_Color = engine::Color::White();

    int m_AlphaScale, m_Snow, m_MatColor, m_SnowColor, m_MatEmissionColor, m_MatAdditiveColor, m_MatTex,
        m_MatEmissionTex;
    static constexpr const char* emissionCutOutHash = "Custom_/EnssionCutOut";
    static constexpr const char* colorHash = "Custom/Unlit/Color";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const ChangeColor* FindChange(const SceneRenderSettings& s, const std::string& objName) const;
    // False (and an error) when a material of the list has not arrived.
    bool GiveMaterials(engine::Renderer& r, const ChangeColor& change);
    bool OnChangeBackdrop(const SceneRenderSettings& s);
    void OnMeshChange(engine::Renderer& r, const SceneRenderSettings& s);
    void OnSpriteChange(engine::SpriteRenderer& p, const SceneRenderSettings& s);
    void OnBackdropFadeDone();
    void AlphaTween(engine::Renderer& r, float from, float to, float duration);
    // Calls listener with `to` at once when there is nothing to fade, else fades from `from`; a fade
    // still running for the same listener (held in `running`) gives way to the new one.
    void ColorTween(engine::TweenRef& running, std::function<void(const engine::Color&)> listener,
                    const engine::Color& from, const engine::Color& to, float duration);
    void OnMaterialLoaded(int generation, const std::string& name, std::shared_ptr<engine::Material> material);

    engine::TweenRef m_FogTween, m_SkyTween;
    int m_Expected = 0, m_Arrived = 0;
    int m_LoadGeneration = 0;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace dravo
