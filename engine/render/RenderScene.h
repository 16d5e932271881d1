#pragma once
// Gathers what a camera sees, ready to draw: one item per sub-mesh of each visible renderer. Opaque
// items are grouped by render queue, material and mesh (few state changes, one upload per mesh) and
// drawn near to far; transparent items (queue above 2500, sprites and particles) are ordered by sorting
// layer, sorting order, queue and then far to near.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class PropertySheet;

struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    const PropertySheet* block = nullptr;  // overrides, or nothing
    glm::mat4 model{1.0f};
    float depth = 0.0f;  // distance in front of the camera of the bounds' centre
    int queue = 0;
    int sortingLayer = 0;  // rank of the renderer's sorting layer
    int sortingOrder = 0;
};

class RenderScene {
public:
    // Rank of a sorting layer name (lower draws first): by default its place in the sorting layer table the
    // canvases use too (engine/ui/SortingLayers.h); a function set here replaces that (nothing restores it).
    static void SetSortingLayerOrder(std::function<int(const std::string&)> rank);
    static int SortingLayerRank(const std::string& name);

    // Renderers of layers in the camera's culling mask whose bounds touch its view volume.
    void Collect(const Camera& camera);
    const std::vector<DrawItem>& Opaque() const { return m_Opaque; }
    const std::vector<DrawItem>& Transparent() const { return m_Transparent; }
    int CulledCount() const { return m_Culled; }
    // Runs of consecutive opaque items with the same material and mesh: what one instanced draw can cover.
    int OpaqueBatchCount() const;

private:
    std::vector<DrawItem> m_Opaque, m_Transparent;
    int m_Culled = 0;
};

}  // namespace engine
