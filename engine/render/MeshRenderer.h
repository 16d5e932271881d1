#pragma once
// A mesh holder and the renderer that draws its mesh, one material slot per sub-mesh.
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        m_Mesh = std::move(mesh);
        m_Own = false;
    }
    // This holder's own mesh: the first call copies the shared one (so vertex colours written to it leave
    // other holders alone); an empty holder gets a new empty mesh.
    Mesh* GetMesh();
    bool OwnsMesh() const { return m_Own; }

    // "mesh": {"primitive": "Box"|"Cylinder"|"Ring"|"Sphere"|"Quad"|"Plane", "size": [x, y, z],
    //          "radius", "innerRadius", "outerRadius", "height", "width", "depth", "segments", "cells",
    //          "colors": [r, g, b, a]}
    //   or a mesh written out: {"vertices": [[x, y, z], ...], "triangles": [i, ...] (or one list per
    //          sub-mesh), "normals", "uv", "colors": [[r, g, b, a], ...]}
    void Deserialize(const nlohmann::json& fields);
    Component* CloneTo(GameObject& target) const override;

private:
    std::shared_ptr<Mesh> m_Mesh;
    bool m_Own = false;
};

class MeshRenderer : public Renderer {
public:
    MeshFilter* Filter() const;
    Bounds GetBounds() const override;
    const Mesh* RenderMesh() const override;

    void Deserialize(const nlohmann::json& fields) { ReadRendererFields(fields); }
    Component* CloneTo(GameObject& target) const override;

private:
    mutable Bounds m_Bounds;
    mutable const Mesh* m_BoundsMesh = nullptr;
    mutable unsigned m_BoundsMeshVersion = ~0u, m_BoundsTransformVersion = ~0u;
};

// A procedural mesh from its description (see MeshFilter::Deserialize); nothing for an unknown primitive.
std::shared_ptr<Mesh> MeshFromDescription(const nlohmann::json& description);

}  // namespace engine
