/*
 * Builds a disc or ring mesh around the rectangle's pivot and answers touch tests from the same
 * outlines. Update limits the ring width, and LateUpdate, GetMesh and the touch test all go
 * through Refresh, which compares a key of the inputs with the one last built and calls ModifyMesh
 * only on a difference. ModifyMesh fills the mesh and both outline vectors together, so what is
 * drawn and what can be touched stay in step. ModifiedMesh then converts the cached mesh to the
 * renderer's format.
 */
#include "ui/CircleImage.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/UINodeRef.h"

namespace dravo::Ostrand {

namespace {

// Clamps before the cast, so an out-of-range channel saturates instead of wrapping: 0.5 gives 128,
// 1.7 gives 255.
uint8_t To8(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

CircleImage::CircleImage(const nlohmann::json& fields) {
    UINodeRef::ReadField(fields, "fillPercent", fillPercent);
    UINodeRef::ReadField(fields, "fill", fill);
    UINodeRef::ReadField(fields, "thickness", thickness);
    UINodeRef::ReadField(fields, "segements", segements);
}

void CircleImage::Awake() {
    if (!image) image = GetGameObject()->GetComponent<engine::Image>();
}

void CircleImage::Update() {
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    float width = rt ? rt->Rect().width : 0.0f;
    // A ring can't be thicker than half its width: at width 100 a thickness of 70 becomes 50,
    // which with a centred pivot brings the inner radius to 0.
    thickness = std::clamp(thickness, 0.0f, std::max(0.0f, width / 2.0f));
}

void CircleImage::LateUpdate() { Refresh(); }

// Every input that ModifyMesh reads must have a field here, or a change to it would leave the old
// mesh in use.
CircleImage::BuildKey CircleImage::CurrentKey() const {
    BuildKey k;
    if (image) {
        k.imageVersion = image->DirtyVersion();
        k.sprite = image->GetSprite().get();
        const engine::Color& c = image->GetColor();
        k.color = {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
    }
    if (engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject())) {
        k.size = rt->Rect().Size();
        k.pivot = rt->Pivot();
    }
    k.fillPercent = fillPercent;
    k.thickness = thickness;
    k.fill = fill;
    k.segements = segements;
    return k;
}

void CircleImage::Refresh() const {
    BuildKey key = CurrentKey();
    // m_HasMesh forces the first build even when the current key happens to equal a default one.
    if (m_HasMesh && key == m_Built) return;
    // The cast is needed because a const touch test may trigger the build, and ModifyMesh also
    // rewrites the outline vectors, which are not mutable.
    const_cast<CircleImage*>(this)->ModifyMesh(m_Mesh);
    m_Built = key;
    m_HasMesh = true;
}

const UIMesh& CircleImage::GetMesh() {
    Refresh();
    return m_Mesh;
}

void CircleImage::ModifiedMesh(engine::UiMeshData& out) {
    const UIMesh& mesh = GetMesh();
    out.vertices.clear();
    out.indices.clear();
    for (const UIVertex& v : mesh.vertices)
        out.vertices.push_back({v.position, v.uv0, {v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f, v.color.a / 255.0f}});
    for (int i : mesh.indices) out.indices.push_back(static_cast<uint32_t>(i));
}

void CircleImage::ModifyMesh(UIMesh& mesh) {
    mesh.Clear();
    innerVertices.clear();
    outterVertices.clear();
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    if (!rt || segements <= 0) return;
    const float width = rt->Rect().width;
    const float height = rt->Rect().height;
    // The circle is centred on the pivot, so with pivot x 0.5 and width 100 the outer radius is
    // 50.
    const float outer = width * rt->Pivot().x;
    const float inner = outer - thickness;
    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(segements);
    // Rounds down to whole segments: 0.5 of 30 gives 15 rim points, which span 14 wedges.
    const int n = static_cast<int>(std::floor(fillPercent * static_cast<float>(segements)));

    glm::vec4 uv(0.0f);
    Color32 color;
    if (image) {
        if (image->GetSprite()) uv = image->GetSprite()->OuterUv();
        const engine::Color& c = image->GetColor();
        color = {To8(c.r), To8(c.g), To8(c.b), To8(c.a)};
    }
    auto vertex = [&](glm::vec2 p) {
        UIVertex v;
        v.position = glm::vec3(p, 0.0f);
        // Maps the local position to the sprite's rectangle with the pivot at its middle: p.x = 0
        // gives the mean of uv.x and uv.z, p.x = width / 2 gives uv.z. A zero width or height
        // would divide by zero, so that axis stays at the middle.
        v.uv0 = {(uv.x + uv.z) / 2 + (width != 0 ? p.x * (uv.z - uv.x) / width : 0.0f),
                 (uv.y + uv.w) / 2 + (height != 0 ? p.y * (uv.w - uv.y) / height : 0.0f)};
        v.color = color;
        mesh.vertices.push_back(v);
    };
    auto at = [&](int k, float radius) {
        float a = step * static_cast<float>(k);
        return glm::vec2(std::cos(a) * radius, std::sin(a) * radius);
    };
    const bool closed = fillPercent == 1.0f;

    if (fill) {
        vertex({0, 0});
        for (int k = 0; k < n; ++k) {
            glm::vec2 p = at(k, outer);
            vertex(p);
            outterVertices.emplace_back(p, 0.0f);
        }
        // Vertex 0 is the centre and 1 to n the rim, so each triangle joins two neighbouring rim
        // points. The last wedge, from n back to 1, is added just for a full circle.
        for (int k = 1; k < n; ++k) mesh.AddTriangle(k, 0, k + 1);
        if (closed && n > 0) mesh.AddTriangle(n, 0, 1);
        return;
    }
    for (int k = 0; k < n; ++k) {
        glm::vec2 pi = at(k, inner), po = at(k, outer);
        vertex(pi);
        innerVertices.emplace_back(pi, 0.0f);
        vertex(po);
        outterVertices.emplace_back(po, 0.0f);
    }
    // Inner points have even indices and outer ones odd, two triangles per segment. With n = 3 the
    // loop runs for i = 0 and 2, joining three point pairs with two quads; the quad back to the
    // first pair follows for a closed ring.
    for (int i = 0; i + 3 < 2 * n; i += 2) {
        mesh.AddTriangle(i + 1, i, i + 3);
        mesh.AddTriangle(i, i + 2, i + 3);
    }
    if (closed && n > 0) {
        mesh.AddTriangle(2 * n - 1, 2 * n - 2, 1);
        mesh.AddTriangle(2 * n - 2, 0, 1);
    }
}

bool CircleImage::Crosses(const std::vector<glm::vec3>& polygon, glm::vec2 p) {
    // Counts the edges a ray from p towards +x crosses.
    bool odd = false;
    const size_t count = polygon.size();
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const glm::vec3& a = polygon[i];
        const glm::vec3& b = polygon[j];
        // The strict comparison on both ends counts a vertex at the ray's height for one side
        // only, and it also rules out level edges, so b.y - a.y is not zero. For a square from 0
        // to 4 and p = (1, 2), the edge at x = 4 toggles and the one at x = 0 doesn't, so p is
        // inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) odd = !odd;
    }
    return odd;
}

bool CircleImage::IsRaycastLocationValid(glm::vec2 screenPoint) const {
    if (!image || !image->GetSprite()) return true;
    engine::RectTransform* rt = engine::RectTransform::Of(GetGameObject());
    if (!rt) return true;
    // The outlines may be older than the current settings, so they are brought up to date before
    // the test.
    Refresh();
    glm::vec2 local = rt->WorldToLocal(screenPoint);
    bool inside = false;
    if (!innerVertices.empty()) inside ^= Crosses(innerVertices, local);
    if (!outterVertices.empty()) inside ^= Crosses(outterVertices, local);
    return inside;
}

}  // namespace dravo::Ostrand
