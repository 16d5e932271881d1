/*
 * Keeps GPU copies of meshes, keyed by the mesh's address. Get uploads a mesh when it is new or
 * changed and stamps it with the current frame, Draw issues one sub-mesh from the result, and
 * EndFrame frees entries whose stamp has grown too old. Every call that touches GL, the destructor
 * included, needs the context current.
 */
#include "engine/backend/sdl/GlMeshCache.h"

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {
void Free(GlMesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ebo) glDeleteBuffers(1, &m.ebo);
    m = GlMesh{};
}
}  // namespace

GlMeshCache::~GlMeshCache() { Clear(); }

void GlMeshCache::Clear() {
    for (auto& [k, m] : m_Meshes) Free(m);
    m_Meshes.clear();
}

// The reference stays good while other meshes are added, since map nodes don't move, but not past
// the EndFrame or Clear that drops the entry.
const GlMesh& GlMeshCache::Get(const Mesh& mesh) {
    auto [it, fresh] = m_Meshes.try_emplace(&mesh);
    GlMesh& g = it->second;
    g.lastUsed = m_Frame;
    // The key is only an address, so the vertex count is compared along with the version.
    if (!fresh && g.version == mesh.Version() && g.vertexCount == mesh.VertexCount()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        // The vertex array remembers this binding, so a later upload gets the index buffer back by
        // binding the array alone; GL_ARRAY_BUFFER is not remembered and is bound again there.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei stride = Mesh::kFloatsPerVertex * sizeof(float);
        // Floats per attribute, which puts locations 0 to 3 at byte offsets 0, 12, 24 and 32.
        const int sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(sizes[a]) * sizeof(float);
        }
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    mesh.Interleave(m_Scratch);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * sizeof(float)), m_Scratch.data(), GL_STATIC_DRAW);
    std::vector<uint32_t> indices;
    g.subMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& tri = mesh.Triangles(s);
        // Taken before the append: sub-meshes of 6 and 3 indices give (0, 6) and (24, 3).
        g.subMeshes.emplace_back(indices.size() * sizeof(uint32_t), static_cast<int>(tri.size()));
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding can't replace the one stored in this array.
    glBindVertexArray(0);
    g.version = mesh.Version();
    g.vertexCount = mesh.VertexCount();
    return g;
}

void GlMeshCache::Draw(const GlMesh& m, int subMesh) {
    if (subMesh < 0 || subMesh >= static_cast<int>(m.subMeshes.size())) return;
    auto [offset, count] = m.subMeshes[static_cast<size_t>(subMesh)];
    if (count <= 0) return;
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset));
}

void GlMeshCache::EndFrame(uint64_t keepFrames) {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        // With 300 frames to keep, a mesh last used in frame 1 goes at the end of frame 302.
        if (m_Frame - it->second.lastUsed > keepFrames) {
            Free(it->second);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
    ++m_Frame;
}

}  // namespace engine
