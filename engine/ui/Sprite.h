#pragma once
// Images show the renderer's sprites: one picture type for the whole engine.
#include <memory>

#include "engine/render/Sprite.h"

namespace engine {

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
