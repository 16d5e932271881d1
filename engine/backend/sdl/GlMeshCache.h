#pragma once
// Meshes on the GPU: one vertex array per mesh with the interleaved layout the mesh writes and every
// sub-mesh's indices in one buffer, uploaded again when the mesh's version moves. Meshes not drawn for
// a while are let go (the cache never owns a mesh, so it cannot tell when one is freed).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Mesh;

struct GlMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    unsigned version = 0;
    int vertexCount = 0;
    std::vector<std::pair<size_t, int>> subMeshes;  // byte offset and index count of each sub-mesh
    uint64_t lastUsed = 0;
};

class GlMeshCache {
public:
    ~GlMeshCache();
    // The mesh ready to draw (uploaded when new or changed).
    const GlMesh& Get(const Mesh& mesh);
    // Draws one sub-mesh of a mesh from Get, its vertex array bound.
    static void Draw(const GlMesh& m, int subMesh);
    // Ends a frame: meshes unused for the given number of frames are deleted.
    void EndFrame(uint64_t keepFrames = 300);
    size_t Size() const { return m_Meshes.size(); }
    void Clear();

private:
    std::unordered_map<const Mesh*, GlMesh> m_Meshes;
    std::vector<float> m_Scratch;
    uint64_t m_Frame = 1;
};

}  // namespace engine
