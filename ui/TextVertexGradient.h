#pragma once
// A four-corner colour gradient over a rich text's glyphs, kept beside the text for its renderer.
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace dravo {

struct VertexGradient {
    engine::Color topLeft{1, 1, 1, 1}, topRight{1, 1, 1, 1}, bottomLeft{1, 1, 1, 1}, bottomRight{1, 1, 1, 1};
};

class TextVertexGradient : public engine::Component {
public:
    bool enableVertexGradient = false;
    VertexGradient colorGradient;
};

}  // namespace dravo
