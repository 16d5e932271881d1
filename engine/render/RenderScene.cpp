/*
 * Turns the active renderers into two sorted draw lists for one camera. Collect clears the
 * previous result, filters renderers by layer and then by view volume, and emits one item for each
 * sub-mesh with triangles and a material. Opaque items are sorted so that equal materials and
 * meshes lie side by side, which OpaqueBatchCount relies on; transparent ones follow sorting layer
 * and order first, then queue and distance. Layer ranks come from a replaceable function shared by
 * all scenes.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/SortingLayers.h"

namespace engine {
namespace {

std::function<int(const std::string&)>& Rank() {
    static std::function<int(const std::string&)> rank;
    return rank;
}

// The six planes of the view volume from the view-projection matrix; a box is outside when it lies wholly
// behind one of them.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        // glm stores columns, so after the transpose m[i] is row i. A point is inside when -w <= x
        // <= w, which gives row 3 plus row 0 and row 3 minus row 0 as the left and right planes; y
        // and z follow suit.
        glm::mat4 m = glm::transpose(vp);
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
    }
    bool Touches(const Bounds& b) const {
        for (const glm::vec4& p : planes) {
            glm::vec3 n(p);
            // The box's reach along the plane normal. With n = (1,0,0), w = 1 and extents of 0.5,
            // a centre at x = -2 gives -1 < -0.5 and is outside, while x = -1.2 gives -0.2 and
            // still touches. Both sides scale with the length of n, so the planes need no
            // normalizing.
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace

void RenderScene::SetSortingLayerOrder(std::function<int(const std::string&)> rank) { Rank() = std::move(rank); }

// With no function installed, or after an empty one is set, the rank comes from SortingLayers.
int RenderScene::SortingLayerRank(const std::string& name) { return Rank() ? Rank()(name) : SortingLayers::Order(name); }

void RenderScene::Collect(const Camera& camera) {
    m_Opaque.clear();
    m_Transparent.clear();
    m_Culled = 0;
    Frustum frustum(camera.ViewProjectionMatrix());
    glm::mat4 view = camera.WorldToCameraMatrix();
    int mask = camera.CullingMask();
    for (Renderer* r : Renderer::ActiveRenderers()) {
        if (!r->IsActiveAndEnabled()) continue;
        int layer = r->GetGameObject()->Layer();
        // Layers outside 0 to 31 have no bit in the mask and are never culled by it.
        if (layer >= 0 && layer < 32 && !(mask & (1 << layer))) {
            ++m_Culled;
            continue;
        }
        // Comes before the mesh, bounds and matrix are read, so that whatever it updates for this
        // camera is seen below.
        r->PrepareForCamera(camera);
        const Mesh* mesh = r->RenderMesh();
        if (!mesh || mesh->VertexCount() == 0) continue;
        Bounds b = r->GetBounds();
        if (!frustum.Touches(b)) {
            ++m_Culled;
            continue;
        }
        // The camera looks along -z in view space, so the negation makes depth grow with distance
        // in front of it. The box centre stands for all the sub-meshes.
        float depth = -(view * glm::vec4(b.center, 1.0f)).z;
        glm::mat4 model = r->RenderMatrix();
        int layerRank = SortingLayerRank(r->SortingLayerName());
        int subs = std::max(1, mesh->SubMeshCount());
        for (int s = 0; s < subs; ++s) {
            // Slots past the last material reuse it, as extra sub-meshes draw with the last material.
            int slot = std::min(s, r->MaterialCount() - 1);
            // Three sub-meshes with two materials use slots 0, 1 and 1. With no materials slot is
            // -1, and the sub-mesh is skipped.
            const Material* mat = slot >= 0 ? r->SharedMaterials()[static_cast<size_t>(slot)].get() : nullptr;
            if (!mat || mesh->Triangles(s).empty()) continue;
            DrawItem item;
            item.renderer = r;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = mat;
            item.block = r->BlockFor(slot);
            item.model = model;
            item.depth = depth;
            item.queue = mat->RenderQueue();
            item.sortingLayer = layerRank;
            item.sortingOrder = r->SortingOrder();
            bool transparent = r->AlwaysTransparent() || mat->IsTransparent();
            // An item can be transparent while its material has an opaque queue number; it is
            // raised so that it doesn't sort ahead of the real transparent queues.
            if (transparent && item.queue < kRenderQueueFirstTransparent) item.queue = kRenderQueueTransparent;
            (transparent ? m_Transparent : m_Opaque).push_back(item);
        }
    }
    std::sort(m_Opaque.begin(), m_Opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material != b.material) return a.material->InstanceId() < b.material->InstanceId();
        // Address order means nothing in itself; it only brings equal meshes together. Nearer
        // items then come first, so they can hide what is drawn later.
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.renderer != b.renderer) return a.renderer->Serial() < b.renderer->Serial();
        return a.subMesh < b.subMesh;
    });
    std::sort(m_Transparent.begin(), m_Transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.queue != b.queue) return a.queue < b.queue;
        // The reverse of the opaque list: farther items come first, so nearer ones blend over
        // them. Serial and sub-mesh settle ties, as std::sort doesn't keep equal items in order.
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.renderer != b.renderer) return a.renderer->Serial() < b.renderer->Serial();
        return a.subMesh < b.subMesh;
    });
}

int RenderScene::OpaqueBatchCount() const {
    int n = 0;
    // Counts runs of neighbours with the same material and mesh: (A, m1), (A, m1), (A, m2), (B,
    // m2) makes 3. An empty list gives 0.
    for (size_t i = 0; i < m_Opaque.size(); ++i)
        if (i == 0 || m_Opaque[i].material != m_Opaque[i - 1].material || m_Opaque[i].mesh != m_Opaque[i - 1].mesh) ++n;
    return n;
}

}  // namespace engine
