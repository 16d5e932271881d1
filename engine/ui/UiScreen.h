#pragma once
// The screen size the UI lays out for: the platform's, unless a test or tool set one.
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class UiScreen {
public:
    static glm::vec2 Size();
    static void SetSizeOverride(std::optional<glm::vec2> size);
};

}  // namespace engine
