#pragma once
// Merging several mesh holders into one, to draw many small static pieces in one call.
#include <vector>

#include "engine/render/TexturePacker.h"

namespace engine {

class MeshFilter;
class MeshRenderer;

// The holders' meshes, each through its object's local-to-world matrix, become one sub-mesh on the target
// holder (in the target's world space when it is not at the origin); the sources' objects are deactivated
// and the target's activated; the target renderer gets the distinct shared materials of the source
// renderers in order of first appearance.
void CombineMeshes(const std::vector<MeshRenderer*>& renderers, const std::vector<MeshFilter*>& holders,
                   MeshFilter& targetHolder, MeshRenderer& targetRenderer);

// As CombineMeshes, but the sources' "_MainTex" textures are packed into one 1024 x 1024 atlas with 10 pixels
// between them; each source mesh's texture coordinates are moved into its rectangle (source i of holders
// takes rectangle i), and the target renderer gets one new material: the first source material's shader
// and values with the atlas as "_MainTex". Returns the rectangles.
std::vector<UvRect> CombineMeshesWithAtlas(const std::vector<MeshRenderer*>& renderers,
                                           const std::vector<MeshFilter*>& holders, MeshFilter& targetHolder,
                                           MeshRenderer& targetRenderer);

}  // namespace engine
