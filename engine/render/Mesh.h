#pragma once
// Triangle meshes: positions, normals, texture coordinates, vertex colours and index lists per
// sub-mesh (one material slot each). Version() moves on every change so a renderer uploads a mesh
// again only when it changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/Bounds.h"
#include "engine/render/Color.h"

namespace engine {

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : Asset(std::move(name)) {}

    // A copy of every stream, under a new name (the name + " Instance" when none is given).
    std::shared_ptr<Mesh> Clone(std::string name = {}) const;

    int VertexCount() const { return static_cast<int>(m_Vertices.size()); }
    const std::vector<glm::vec3>& Vertices() const { return m_Vertices; }
    const std::vector<glm::vec3>& Normals() const { return m_Normals; }
    const std::vector<glm::vec2>& UV() const { return m_UV; }
    const std::vector<Color>& Colors() const { return m_Colors; }

    // Setting the positions drops streams whose length no longer matches, and the index lists if they
    // point past the end. Other streams must match the vertex count (else an error is logged and nothing
    // changes) or be empty.
    void SetVertices(std::vector<glm::vec3> v);
    bool SetNormals(std::vector<glm::vec3> n);
    bool SetUV(std::vector<glm::vec2> uv);
    bool SetColors(std::vector<Color> c);
    // Every vertex the same colour (what vertex-colour encodings write).
    void FillColors(const Color& c);

    int SubMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& Triangles(int subMesh = 0) const;
    // Three indices a triangle; cross(b - a, c - a) points out of its front (on screen, with a camera looking
    // along +z, front faces wind clockwise). Refused (error logged) when an index
    // is out of range or the count is not a multiple of three.
    bool SetTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    int IndexCount() const;

    const Bounds& GetBounds() const { return m_Bounds; }
    void RecalculateBounds();
    void RecalculateNormals();  // area-weighted face normals averaged per vertex
    void Clear();

    // Versions are drawn from one counter for all meshes, so a renderer that keys its uploads by the
    // mesh's address and version never mistakes a new mesh at a freed one's address for the old one.
    unsigned Version() const { return m_Version; }

    // Interleaved vertex data for upload: position 3, normal 3, uv 2, colour 4 floats per vertex; missing
    // streams are written as (0,0,0), (0,0) and white.
    static constexpr int kFloatsPerVertex = 12;
    void Interleave(std::vector<float>& out) const;

private:
    void Touch() { m_Version = NextVersion(); }
    static unsigned NextVersion();
    std::vector<glm::vec3> m_Vertices, m_Normals;
    std::vector<glm::vec2> m_UV;
    std::vector<Color> m_Colors;
    std::vector<std::vector<uint32_t>> m_SubMeshes{1};
    Bounds m_Bounds;
    unsigned m_Version = 0;
};

// One source of a combine: a mesh, the matrix that takes it into the combined mesh's space, and the
// sub-mesh to take (-1: all of them).
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 transform{1.0f};
    int subMesh = -1;
};

// Builds one mesh from the sources: positions through the matrices, normals through their inverse
// transposes. mergeSubMeshes puts every triangle into a single sub-mesh, else each source sub-mesh keeps
// its own, in order.
std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes = true,
                                    std::string name = "Combined Mesh");

// Procedural shapes, centred on the origin, y up, white vertex colours, outward normals.
namespace Primitives {
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));  // 24 vertices, 12 triangles
// Side, top and bottom caps; segments around (at least 3).
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A flat annulus in the xz plane facing up; with height > 0 a thick ring with walls and a bottom face.
std::shared_ptr<Mesh> Ring(float innerRadius = 0.4f, float outerRadius = 0.5f, float height = 0.0f,
                           int segments = 32);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 24, int latitude = 16);
// In the xy plane facing -z (towards a camera that looks along +z).
std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
// In the xz plane facing up, cells x cells.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cells = 10);
}  // namespace Primitives

}  // namespace engine
