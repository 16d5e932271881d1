#pragma once
// Scrolls the main texture of a list of materials with the time since the application started.
// It starts only when it is handed its materials (OnSetMaterialList).
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace dravo {

class Move_UV : public engine::Component {
public:
    float uv_x_Speed = 0;  // texture units per second
    float uv_y_Speed = 0;
    std::vector<std::shared_ptr<engine::Material>> move_uv_material;
    static int MainTex();  // "_MainTex"
    bool m_IsPlay = false;

    // Empties the list, gives the renderer these materials, lists them and starts scrolling.
    void OnSetMaterialList(std::vector<std::shared_ptr<engine::Material>> materials);

    // "uv_x_Speed", "uv_y_Speed".
    void Deserialize(const nlohmann::json& fields);

protected:
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace dravo
