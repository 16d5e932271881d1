#pragma once
// A platform on the road: placed from its score record and the run clock, flown in when built during a
// run, moved along the road every frame, judging the actor's landing and firing the record's side
// effects, and handed back to the pool once it passes the destroy line.
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/GlobalEnum.h"
#include "engine/anim/Animatable.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "game/NoteEntityBase.h"

namespace engine {
class Animator;
class GameObject;
class Mesh;
class MeshFilter;
}  // namespace engine

namespace dravo {

class NoteEntity : public NoteEntityBase, public engine::IAnimatable {
public:
    static constexpr float inv65535 = 1.0f / 65535.0f;
    static constexpr float kMiddleRange = 0.1f;
    static constexpr float kSwayLimit = 0.8f;
    static constexpr float kEffectHeight = 0.2f;

    void OnInit(TableRef table) override;
    void OnSetState(GlobalEnum::NoteState state);
    void OnJumpTrigger(bool isAddScore) override;
    void DestroyObj() override;
    void OnColorAnim(float time);
    void OnStarFlyAnim();
    // The track raises it through the colour scheme change.
    void OnChangeColor();

    // Every vertex of mesh gets the two colours packed channel by channel (gamma to linear first) and
    // alpha; cache keeps the written list so steady refreshes allocate nothing.
    static void EncodeColorsToVertexColor(engine::Mesh* mesh, std::vector<engine::Color>& cache,
                                          const engine::Color& primary, const engine::Color& secondary,
                                          float alpha);

    bool SetAnimatedFloat(std::string_view property, float value) override;
    bool GetAnimatedFloat(std::string_view property, float& value) const override;
    // "IsShort": true for the plain platform, false for the long one.
    void Deserialize(const nlohmann::json& fields);

    bool IsShort = true;
    engine::MeshFilter* PedalMesh = nullptr;
    engine::MeshFilter* MeshlLight = nullptr;
    engine::MeshFilter* MeshRound = nullptr;
    engine::MeshFilter* CilckLight = nullptr;
    engine::MeshRenderer* PedalRenderer = nullptr;
    engine::Animator* m_Animator = nullptr;

    // Driven by the animation clips: the alpha of the ring, light and click layers.
    float RoundColor = 1.0f;
    float LightAlphe = 1.0f;
    float ClickAlphe = 0.0f;

    GlobalEnum::NoteState m_State = GlobalEnum::NoteState::Idle;
    GlobalEnum::NoteAnimType m_AnimType = GlobalEnum::NoteAnimType::None;
    GlobalEnum::NotePropType NotePropType = GlobalEnum::NotePropType::None;
    bool m_IsTriggerMiddle = false;
    bool is_FirstScrew = false;
    float LateralMoveSpeed = 0.5f;
    float m_MoveSpeed = 0.0f;
    bool m_IsSprint = false;
    float m_SprintSpeed = 0.0f;
    float m_SprintEndPos = 0.0f;
    engine::GameObject* m_CreatePropObj = nullptr;
    engine::GameObject* m_TextEntity = nullptr;
    engine::MaterialPropertyBlock m_Block;

    std::vector<engine::Color> LightColors, RoundColors, CilckColors;
    engine::Color AClickColor{1, 1, 1, 1}, AClickColorE{0, 0, 0, 1};
    float TempRoundColor = -1.0f, TempLightAlphe = -1.0f, TempClickAlphe = -1.0f;

    static int _Color;          // "_Color"
    static int _EmissionColor;  // "_EmissionColor"

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void CollectLayers();
    void UseShareMaterial();
    void CreateProp();
    void OnCreateText();
    void RefreshVertexColors();
    void PlayEffect(const std::vector<int32_t>& ids);
    void ColorRenderer(engine::MeshRenderer* renderer, const NoteColor* entry, float time);
    engine::Mesh* RoundMeshForWrite();
    bool IsLaterScrewStep() const;
    void ReturnChild(engine::GameObject*& child);
    bool m_LayersCollected = false;
    bool m_RoundFromHost = false;
};

}  // namespace dravo
