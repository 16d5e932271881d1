/*
 * Merges the meshes of several holders into one mesh on a target holder. Both public functions
 * gather one CombineInstance for each holder that has a mesh, with its local-to-world matrix, and
 * pass the list to Finish, which builds the mesh and switches the objects over. They differ in
 * what the target renderer gets: the list of source materials, or one new material with an atlas
 * into which the texture coordinates are remapped. Null holders and renderers are skipped or stand
 * in as empty slots.
 */
#include "engine/render/MeshCombine.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

void Finish(std::vector<CombineInstance>& entries, const std::vector<MeshFilter*>& holders, MeshFilter& target) {
    // Into the target's own space, so it draws where the pieces were wherever the target stands.
    glm::mat4 toTarget = target.GetTransform().WorldToLocalMatrix();
    // With translations only, a piece at x = 7 and a target at x = 5 give an offset of 2, which
    // the target's own matrix turns back into 7.
    for (auto& e : entries) e.transform = toTarget * e.transform;
    target.SetSharedMesh(CombineMeshes(entries, true));
    for (MeshFilter* h : holders)
        if (h && h != &target) h->GetGameObject()->SetActive(false);
    // Runs after the loop, so the target ends up active even when its object was off before or
    // also carries a holder that was just deactivated.
    target.GetGameObject()->SetActive(true);
}

}  // namespace

void CombineMeshes(const std::vector<MeshRenderer*>& renderers, const std::vector<MeshFilter*>& holders,
                   MeshFilter& targetHolder, MeshRenderer& targetRenderer) {
    std::vector<std::shared_ptr<Material>> materials;
    for (MeshRenderer* r : renderers) {
        if (!r) continue;
        for (auto& m : r->SharedMaterials())
            if (m && std::find(materials.begin(), materials.end(), m) == materials.end()) materials.push_back(m);
    }
    std::vector<CombineInstance> entries;
    for (MeshFilter* h : holders)
        if (h && h->SharedMesh()) entries.push_back({h->SharedMesh(), h->GetTransform().LocalToWorldMatrix(), -1});
    Finish(entries, holders, targetHolder);
    targetRenderer.SetSharedMaterials(std::move(materials));
}

std::vector<UvRect> CombineMeshesWithAtlas(const std::vector<MeshRenderer*>& renderers,
                                           const std::vector<MeshFilter*>& holders, MeshFilter& targetHolder,
                                           MeshRenderer& targetRenderer) {
    static const int kMainTex = ShaderProperty::ToID("_MainTex");
    std::vector<std::shared_ptr<const Texture>> textures;
    std::shared_ptr<Material> first;
    for (MeshRenderer* r : renderers) {
        auto m = r ? r->SharedMaterial() : nullptr;
        if (m && !first) first = m;
        // A copy, so the atlas never aliases a texture that its owner may change later.
        auto src = m ? m->GetTexture(kMainTex) : nullptr;
        // A null entry is pushed too, which keeps index i of this list tied to renderer i.
        textures.push_back(src ? std::make_shared<Texture>(src->Name(), src->Width(), src->Height(), src->Pixels()) : nullptr);
    }
    auto material = first ? std::make_shared<Material>(*first) : std::make_shared<Material>("Standard");
    material->SetName((first ? first->Name() : std::string("Combined")) + " (Combined)");
    PackedAtlas atlas = PackTextures(textures, 10, 1024, "CombinedAtlas");
    material->SetTexture(kMainTex, atlas.texture);
    // The remapped coordinates already point into the atlas, so an offset or scale inherited from
    // the first material would move them off their rectangles.
    material->SetTextureOffset(kMainTex, {0, 0});
    material->SetTextureScale(kMainTex, {1, 1});
    targetRenderer.SetSharedMaterial(material);

    std::vector<CombineInstance> entries;
    for (size_t i = 0; i < holders.size(); ++i) {
        MeshFilter* h = holders[i];
        if (!h || !h->SharedMesh()) continue;
        // Other holders may share this mesh, so the coordinates are rewritten on a clone.
        auto mesh = h->SharedMesh()->Clone(h->SharedMesh()->Name());
        UvRect r = i < atlas.rects.size() ? atlas.rects[i] : UvRect{};
        std::vector<glm::vec2> uv = mesh->UV();
        // With r.x = 0.25 and r.width = 0.5, a u of 0 becomes 0.25 and a u of 1 becomes 0.75.
        for (auto& t : uv) t = {r.x + t.x * r.width, r.y + t.y * r.height};
        mesh->SetUV(std::move(uv));
        entries.push_back({mesh, h->GetTransform().LocalToWorldMatrix(), -1});
    }
    Finish(entries, holders, targetHolder);
    return atlas.rects;
}

}  // namespace engine
