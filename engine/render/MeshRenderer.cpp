/*
 * Implements the mesh holder, the renderer that draws from it, and the reading of meshes from
 * JSON. MeshFilter holds either a shared mesh or, after GetMesh, a copy of its own, and m_Own
 * records which; cloning and deserializing keep that flag in step with the pointer.
 * MeshFromDescription builds a mesh from written-out arrays or from a named primitive.
 * MeshRenderer stores no mesh to draw: it looks up the filter on its own object at each call and
 * caches only the world bounds.
 */
#include "engine/render/MeshRenderer.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Once m_Own is set, later calls return the same mesh without copying. The pointer is owned by the
// holder, so it should not be kept across SetSharedMesh or Deserialize, which replace the mesh.
Mesh* MeshFilter::GetMesh() {
    if (!m_Own) {
        m_Mesh = m_Mesh ? m_Mesh->Clone() : std::make_shared<Mesh>("Mesh");
        m_Own = true;
    }
    return m_Mesh.get();
}

namespace {
// {"vertices": [[x, y, z], ...], "triangles": [i, ...] or [[i, ...], ...] per sub-mesh, "normals", "uv",
//  "colors": [[r, g, b, a], ...]}; normals are worked out when absent.
std::shared_ptr<Mesh> MeshFromArrays(const nlohmann::json& d) {
    auto m = std::make_shared<Mesh>(d.value("name", std::string("Mesh")));
    try {
        std::vector<glm::vec3> v;
        // A point with too few entries, or with one that is not a number, throws a JSON exception,
        // which the handler below turns into a null result.
        for (auto& p : d["vertices"]) v.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
        // The vertices must be set before everything else, because the other streams and the
        // indices are checked against their count.
        m->SetVertices(std::move(v));
        if (auto it = d.find("uv"); it != d.end()) {
            std::vector<glm::vec2> uv;
            for (auto& p : *it) uv.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
            if (!m->SetUV(std::move(uv))) return nullptr;
        }
        if (auto it = d.find("colors"); it != d.end()) {
            std::vector<Color> c;
            for (auto& p : *it) c.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>(), p.at(3).get<float>()});
            if (!m->SetColors(std::move(c))) return nullptr;
        }
        const nlohmann::json& tri = d.at("triangles");
        // The first entry decides the form. A list that mixes numbers and arrays is then refused
        // by the index reader, and an empty list gives one empty sub-mesh.
        bool perSub = !tri.empty() && tri[0].is_array();
        int subs = perSub ? static_cast<int>(tri.size()) : 1;
        m->SetSubMeshCount(subs);
        // Indices are whole numbers that fit 32 bits; a fraction or a huge number is no index.
        auto indices = [](const nlohmann::json& list, std::vector<uint32_t>& out) {
            if (!list.is_array()) return false;
            for (const auto& i : list) {
                if (!i.is_number_integer()) return false;
                // Signed and unsigned JSON integers are tested apart, so a negative value is
                // caught before it could wrap into a large index. 4294967295 passes; -1,
                // 4294967296 and 2.0 are refused.
                const bool fits = i.is_number_unsigned() ? i.get<uint64_t>() <= UINT32_MAX
                                                         : i.get<int64_t>() >= 0 && i.get<int64_t>() <= UINT32_MAX;
                if (!fits) return false;
                out.push_back(static_cast<uint32_t>(i.get<uint64_t>()));
            }
            return true;
        };
        for (int s = 0; s < subs; ++s) {
            std::vector<uint32_t> list;
            // One refused sub-mesh discards the whole mesh, so a caller gets a complete mesh or
            // nothing.
            if (!indices(perSub ? tri[static_cast<size_t>(s)] : tri, list) || !m->SetTriangles(std::move(list), s))
                return nullptr;
        }
        if (auto it = d.find("normals"); it != d.end()) {
            std::vector<glm::vec3> n;
            for (auto& p : *it) n.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
            if (!m->SetNormals(std::move(n))) return nullptr;
        } else {
            // Comes after the triangles are set, since the normals are computed from the faces.
            m->RecalculateNormals();
        }
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
    return m;
}
}  // namespace

std::shared_ptr<Mesh> MeshFromDescription(const nlohmann::json& d) {
    if (!d.is_object()) return nullptr;
    // Written-out vertices take precedence: a "primitive" key beside them is ignored.
    if (d.contains("vertices")) return MeshFromArrays(d);
    const auto primitive = d.find("primitive");
    std::string kind = primitive != d.end() && primitive->is_string() ? primitive->get<std::string>() : std::string();
    // A missing key or a value of the wrong type falls back to the default without a message. The
    // integer reader below does the same, so "segments": 12.5 gives the default count.
    auto num = [&](const char* key, float def) { return d.contains(key) && d[key].is_number() ? d[key].get<float>() : def; };
    auto count = [&](const char* key, int def) { return d.contains(key) && d[key].is_number_integer() ? d[key].get<int>() : def; };
    std::shared_ptr<Mesh> m;
    if (kind == "Box") {
        glm::vec3 size(1.0f);
        if (d.contains("size") && d["size"].is_array() && d["size"].size() == 3)
            size = {d["size"][0].get<float>(), d["size"][1].get<float>(), d["size"][2].get<float>()};
        m = Primitives::Box(size);
    } else if (kind == "Cylinder") {
        m = Primitives::Cylinder(num("radius", 0.5f), num("height", 2.0f), count("segments", 24));
    } else if (kind == "Ring") {
        m = Primitives::Ring(num("innerRadius", 0.4f), num("outerRadius", 0.5f), num("height", 0.0f), count("segments", 32));
    } else if (kind == "Sphere") {
        // Here "segments" sets the divisions around the axis and "rings" those from pole to pole.
        m = Primitives::Sphere(num("radius", 0.5f), count("segments", 24), count("rings", 16));
    } else if (kind == "Quad") {
        m = Primitives::Quad(num("width", 1.0f), num("height", 1.0f));
    } else if (kind == "Plane") {
        m = Primitives::Plane(num("width", 10.0f), num("depth", 10.0f), count("cells", 10));
    } else {
        return nullptr;
    }
    if (d.contains("name") && d["name"].is_string()) m->SetName(d["name"].get<std::string>());
    // For a primitive, "colors" is one colour for the whole shape, replacing the white it was
    // built with; in the written-out form it is a list with one colour per vertex.
    if (auto it = d.find("colors"); it != d.end() && it->is_array() && it->size() == 4)
        m->FillColors({(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()});
    return m;
}

void MeshFilter::Deserialize(const nlohmann::json& fields) {
    // Without a "mesh" key the holder keeps its current mesh and ownership. An unusable
    // description does replace the mesh, leaving the holder empty with a warning.
    if (!fields.is_object() || !fields.contains("mesh")) return;
    m_Mesh = MeshFromDescription(fields["mesh"]);
    m_Own = false;
    if (!m_Mesh) Log::Warning("MeshFilter on " + GetGameObject()->Name() + ": unknown mesh " + fields["mesh"].dump());
}

Component* MeshFilter::CloneTo(GameObject& target) const {
    auto* c = target.AddComponent<MeshFilter>();
    // An owned mesh is cloned, so edits through one holder don't show on the other; a shared one
    // stays shared. The name is passed on because Clone would otherwise append " Instance".
    c->m_Mesh = m_Own && m_Mesh ? m_Mesh->Clone(m_Mesh->Name()) : m_Mesh;
    c->m_Own = m_Own;
    return c;
}

MeshFilter* MeshRenderer::Filter() const { return GetGameObject() ? GetGameObject()->GetComponent<MeshFilter>() : nullptr; }

const Mesh* MeshRenderer::RenderMesh() const {
    MeshFilter* f = Filter();
    return f ? f->SharedMesh().get() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
    const Mesh* mesh = RenderMesh();
    const Transform& t = GetTransform();
    // With no mesh the result is a box of zero size at the object's position, and the cache is
    // left alone.
    if (!mesh) return {t.Position(), glm::vec3(0.0f)};
    // The world box is recomputed when the mesh, its contents or the transform changed. The cached
    // mesh pointer starts null, so the first call with a mesh always computes; it is only
    // compared, never followed.
    if (mesh != m_BoundsMesh || mesh->Version() != m_BoundsMeshVersion || t.Version() != m_BoundsTransformVersion) {
        m_Bounds = mesh->GetBounds().Transformed(t.LocalToWorldMatrix());
        m_BoundsMesh = mesh;
        m_BoundsMeshVersion = mesh->Version();
        m_BoundsTransformVersion = t.Version();
    }
    return m_Bounds;
}

Component* MeshRenderer::CloneTo(GameObject& target) const {
    auto* c = target.AddComponent<MeshRenderer>();
    CopyRendererTo(*c);
    return c;
}

}  // namespace engine
