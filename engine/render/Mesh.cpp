/*
 * Stores mesh geometry as separate vertex streams plus one index list per submesh, and can flatten
 * it for upload or merge several meshes into one. The vertex count rules the rest: optional
 * streams are either empty or exactly that long, and indices must stay below it, so vertices have
 * to be set before normals, UVs, colours and triangles. Setters check their input before storing
 * it and call Touch once the data has changed.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/log/Log.h"

namespace engine {

// One counter serves all meshes, so a number handed to one mesh is not handed to another until the
// counter wraps.
unsigned Mesh::NextVersion() {
    static std::atomic<unsigned> counter{0};
    return ++counter;
}

std::shared_ptr<Mesh> Mesh::Clone(std::string name) const {
    auto m = std::make_shared<Mesh>(*this);
    m->SetName(name.empty() ? Name() + " Instance" : std::move(name));
    m->Touch();
    return m;
}

// Streams of the old length are dropped, and a submesh with any index out of range is emptied
// whole. Going from 4 vertices to 3 clears the list 0,1,2,0,2,3 but keeps 0,1,2. With an unchanged
// count everything else survives, which suits animating positions, though normals are not
// recomputed.
void Mesh::SetVertices(std::vector<glm::vec3> v) {
    m_Vertices = std::move(v);
    size_t n = m_Vertices.size();
    if (m_Normals.size() != n) m_Normals.clear();
    if (m_UV.size() != n) m_UV.clear();
    if (m_Colors.size() != n) m_Colors.clear();
    for (auto& sub : m_SubMeshes)
        for (uint32_t i : sub)
            if (i >= n) {
                sub.clear();
                break;
            }
    RecalculateBounds();
    Touch();
}

namespace {
// An empty source is accepted and removes the stream; on a mismatch dst keeps its old contents.
template <typename T>
bool SetStream(std::vector<T>& dst, std::vector<T>&& src, size_t count, const char* what, const std::string& mesh) {
    if (!src.empty() && src.size() != count) {
        Log::Error(std::string("Mesh ") + mesh + ": " + what + " count " + std::to_string(src.size()) +
                   " does not match the " + std::to_string(count) + " vertices");
        return false;
    }
    dst = std::move(src);
    return true;
}
}  // namespace

bool Mesh::SetNormals(std::vector<glm::vec3> n) {
    bool ok = SetStream(m_Normals, std::move(n), m_Vertices.size(), "normal", Name());
    if (ok) Touch();
    return ok;
}

bool Mesh::SetUV(std::vector<glm::vec2> uv) {
    bool ok = SetStream(m_UV, std::move(uv), m_Vertices.size(), "uv", Name());
    if (ok) Touch();
    return ok;
}

bool Mesh::SetColors(std::vector<Color> c) {
    bool ok = SetStream(m_Colors, std::move(c), m_Vertices.size(), "colour", Name());
    if (ok) Touch();
    return ok;
}

void Mesh::FillColors(const Color& c) {
    m_Colors.assign(m_Vertices.size(), c);
    Touch();
}

// At least one submesh remains, even for zero or negative counts. Shrinking discards the last
// lists, and growing adds empty ones.
void Mesh::SetSubMeshCount(int count) {
    m_SubMeshes.resize(static_cast<size_t>(std::max(1, count)));
    Touch();
}

const std::vector<uint32_t>& Mesh::Triangles(int subMesh) const {
    // A static empty list lets an out-of-range submesh return a reference that stays valid.
    static const std::vector<uint32_t> kNone;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return kNone;
    return m_SubMeshes[static_cast<size_t>(subMesh)];
}

// All checks come before the resize and the move, so a rejected call leaves the mesh unchanged. A
// submesh past the end creates the ones between as empty lists.
bool Mesh::SetTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return false;
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh " + Name() + ": index count " + std::to_string(indices.size()) + " is not a multiple of 3");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= m_Vertices.size()) {
            Log::Error("Mesh " + Name() + ": index " + std::to_string(i) + " is out of range");
            return false;
        }
    if (subMesh >= SubMeshCount()) m_SubMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_SubMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    Touch();
    return true;
}

int Mesh::IndexCount() const {
    size_t n = 0;
    for (auto& s : m_SubMeshes) n += s.size();
    return static_cast<int>(n);
}

void Mesh::RecalculateBounds() {
    // Without vertices there is no first point to start the minimum and maximum from, so the
    // bounds return to their default.
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    glm::vec3 mn = m_Vertices[0], mx = m_Vertices[0];
    for (auto& v : m_Vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    m_Bounds = Bounds::FromMinMax(mn, mx);
}

// Faces sharing a vertex index are smoothed together, while duplicated vertices keep a hard edge.
// If faces of area 1 facing z and area 3 facing x meet, the sum (6, 0, 2) normalises to about
// (0.95, 0, 0.32). Vertices with no usable face get straight up.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> n(m_Vertices.size(), glm::vec3(0.0f));
    for (auto& sub : m_SubMeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const glm::vec3 &a = m_Vertices[sub[t]], &b = m_Vertices[sub[t + 1]], &c = m_Vertices[sub[t + 2]];
            glm::vec3 f = glm::cross(b - a, c - a);  // length is twice the area: larger faces weigh more
            n[sub[t]] += f;
            n[sub[t + 1]] += f;
            n[sub[t + 2]] += f;
        }
    for (auto& v : n) {
        float len = glm::length(v);
        v = len > 0.0f ? v / len : glm::vec3(0, 1, 0);
    }
    m_Normals = std::move(n);
    Touch();
}

void Mesh::Clear() {
    m_Vertices.clear();
    m_Normals.clear();
    m_UV.clear();
    m_Colors.clear();
    // One empty submesh is kept, matching the minimum SetSubMeshCount enforces.
    m_SubMeshes.assign(1, {});
    m_Bounds = {};
    Touch();
}

// Each vertex writes twelve floats: position, normal, UV, colour. kFloatsPerVertex must agree with
// that, or the writes leave the buffer or fall short. Absent streams give a zero normal, a zero UV
// and white.
void Mesh::Interleave(std::vector<float>& out) const {
    out.resize(m_Vertices.size() * kFloatsPerVertex);
    float* p = out.data();
    for (size_t i = 0; i < m_Vertices.size(); ++i) {
        const glm::vec3& v = m_Vertices[i];
        glm::vec3 n = i < m_Normals.size() ? m_Normals[i] : glm::vec3(0.0f);
        glm::vec2 uv = i < m_UV.size() ? m_UV[i] : glm::vec2(0.0f);
        Color c = i < m_Colors.size() ? m_Colors[i] : Color::White();
        *p++ = v.x, *p++ = v.y, *p++ = v.z;
        *p++ = n.x, *p++ = n.y, *p++ = n.z;
        *p++ = uv.x, *p++ = uv.y;
        *p++ = c.r, *p++ = c.g, *p++ = c.b, *p++ = c.a;
    }
}

std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& sources, bool mergeSubMeshes, std::string name) {
    auto out = std::make_shared<Mesh>(std::move(name));
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<Color> col;
    std::vector<std::vector<uint32_t>> subs;
    if (mergeSubMeshes) subs.resize(1);
    // A stream is output if any source has it, and sources without it are padded with defaults.
    // Otherwise its length would not match the merged vertices and the setters below would refuse
    // it.
    bool anyNormals = false, anyUV = false, anyColors = false;
    for (auto& s : sources)
        if (s.mesh) {
            anyNormals |= !s.mesh->Normals().empty();
            anyUV |= !s.mesh->UV().empty();
            anyColors |= !s.mesh->Colors().empty();
        }
    for (auto& s : sources) {
        if (!s.mesh) continue;
        const Mesh& m = *s.mesh;
        // Vertices already collected shift this source's indices: after a first mesh of 4
        // vertices, index 2 becomes 6.
        auto base = static_cast<uint32_t>(pos.size());
        // The inverse transpose keeps normals perpendicular to their surfaces under uneven
        // scaling, where the plain matrix would tilt them.
        glm::mat3 nm = glm::inverseTranspose(glm::mat3(s.transform));
        // All vertices are copied even when only one submesh is wanted, so its indices need
        // nothing more than the base offset.
        for (int i = 0; i < m.VertexCount(); ++i) {
            pos.push_back(glm::vec3(s.transform * glm::vec4(m.Vertices()[i], 1.0f)));
            if (anyNormals) {
                glm::vec3 n = i < static_cast<int>(m.Normals().size()) ? nm * m.Normals()[i] : glm::vec3(0, 1, 0);
                float len = glm::length(n);
                nrm.push_back(len > 0.0f ? n / len : n);
            }
            if (anyUV) uv.push_back(i < static_cast<int>(m.UV().size()) ? m.UV()[i] : glm::vec2(0.0f));
            if (anyColors) col.push_back(i < static_cast<int>(m.Colors().size()) ? m.Colors()[i] : Color::White());
        }
        // A mirroring matrix turns faces inside out; swap the winding back.
        bool flip = glm::determinant(glm::mat3(s.transform)) < 0.0f;
        for (int sm = 0; sm < m.SubMeshCount(); ++sm) {
            if (s.subMesh >= 0 && sm != s.subMesh) continue;
            // Merging appends everything to list 0; otherwise each chosen submesh gets its own
            // list, in source order.
            std::vector<uint32_t>& dst = mergeSubMeshes ? subs[0] : subs.emplace_back();
            const auto& tri = m.Triangles(sm);
            for (size_t t = 0; t + 2 < tri.size(); t += 3) {
                dst.push_back(base + tri[t]);
                // When flipped, triangle 0,1,2 is written as 0,2,1.
                dst.push_back(base + tri[flip ? t + 2 : t + 1]);
                dst.push_back(base + tri[flip ? t + 1 : t + 2]);
            }
        }
    }
    // Vertices go first, because the following setters check lengths and indices against them.
    out->SetVertices(std::move(pos));
    out->SetNormals(std::move(nrm));
    out->SetUV(std::move(uv));
    out->SetColors(std::move(col));
    out->SetSubMeshCount(static_cast<int>(std::max<size_t>(1, subs.size())));
    for (size_t i = 0; i < subs.size(); ++i) out->SetTriangles(std::move(subs[i]), static_cast<int>(i));
    return out;
}

}  // namespace engine
