#pragma once
// Makes the image beside it a disc or a ring (a round avatar, a progress ring), fillPercent of the way
// round, and lets touches count only on what is drawn: with a sprite, the even-odd rule over the outer
// and inner outlines, so a ring's hole lets touches through.
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/MeshModifier.h"
#include "engine/ui/RaycastFilter.h"
#include "ui/UIMesh.h"

namespace engine {
class Image;
}

namespace dravo::Ostrand {

class CircleImage : public engine::Component, public engine::ICanvasRaycastFilter, public engine::IMeshModifier {
public:
    CircleImage() = default;
    // "fillPercent", "fill", "thickness", "segements".
    explicit CircleImage(const nlohmann::json& fields);

    float fillPercent = 1.0f;
    bool fill = true;        // a disc; false: a ring
    float thickness = 5.0f;  // ring width in UI units
    int segements = 30;
    engine::Image* image = nullptr;
    std::vector<glm::vec3> innerVertices;
    std::vector<glm::vec3> outterVertices;

    // Builds the circle into mesh from the image's rectangle, sprite and colour.
    void ModifyMesh(UIMesh& mesh);
    // The mesh as it stands now, rebuilt when the image, its rectangle or the settings changed.
    const UIMesh& GetMesh();
    // The mesh for the renderer, which draws it in place of the image's quad.
    void ModifiedMesh(engine::UiMeshData& out) override;

    bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    struct BuildKey {
        unsigned imageVersion = 0;
        glm::vec2 size{0.0f}, pivot{0.0f};
        float fillPercent = 0, thickness = 0;
        bool fill = false;
        int segements = 0;
        const void* sprite = nullptr;
        Color32 color;
        bool operator==(const BuildKey&) const = default;
    };
    BuildKey CurrentKey() const;
    void Refresh() const;
    static bool Crosses(const std::vector<glm::vec3>& polygon, glm::vec2 p);

    mutable UIMesh m_Mesh;
    mutable BuildKey m_Built;
    mutable bool m_HasMesh = false;
};

}  // namespace dravo::Ostrand
