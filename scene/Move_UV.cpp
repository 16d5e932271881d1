/*
 * Scrolls textures by writing an offset of elapsed time times speed to the listed materials on
 * each update. OnSetMaterialList starts it, and OnDisable stops it until materials are handed over
 * again.
 */
#include "scene/Move_UV.h"

#include <nlohmann/json.hpp>

#include "engine/render/MaterialProperties.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace dravo {

int Move_UV::MainTex() {
    static const int id = engine::ShaderProperty::ToID("_MainTex");
    return id;
}

void Move_UV::Deserialize(const nlohmann::json& fields) {
    if (!fields.is_object()) return;
    // A missing key keeps the present speed.
    uv_x_Speed = fields.value("uv_x_Speed", uv_x_Speed);
    uv_y_Speed = fields.value("uv_y_Speed", uv_y_Speed);
}

void Move_UV::OnSetMaterialList(std::vector<std::shared_ptr<engine::Material>> materials) {
    move_uv_material.clear();
    if (auto* renderer = GetGameObject()->GetComponent<engine::Renderer>()) renderer->SetSharedMaterials(materials);
    move_uv_material = std::move(materials);
    m_IsPlay = true;
}

void Move_UV::Update() {
    if (!m_IsPlay || move_uv_material.empty()) return;
    const float t = engine::Time::TimeSinceStart();
    // Worked out from the total time, not added up per frame: a speed of 0.5 at 4 seconds gives 2.
    const glm::vec2 offset{t * uv_x_Speed, t * uv_y_Speed};
    for (const auto& m : move_uv_material)
        if (m) m->SetTextureOffset(MainTex(), offset);
}

void Move_UV::OnDisable() { m_IsPlay = false; }

// The offset lives in the shared materials, which may outlast this component, so it is put back to
// zero.
void Move_UV::OnDestroy() {
    for (const auto& m : move_uv_material)
        if (m) m->SetTextureOffset(MainTex(), glm::vec2(0.0f));
}

}  // namespace dravo
