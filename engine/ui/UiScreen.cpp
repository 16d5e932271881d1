/*
 * Prefers the override, then the current platform's size, then the defaults of PlatformOptions, so
 * there is a size even with no platform; setting nullopt removes the override.
 */
#include "engine/ui/UiScreen.h"

#include "engine/platform/Platform.h"

namespace engine {
namespace {
std::optional<glm::vec2> g_Override;
}

glm::vec2 UiScreen::Size() {
    if (g_Override) return *g_Override;
    if (IPlatform* p = CurrentPlatform()) return {static_cast<float>(p->ScreenWidth()), static_cast<float>(p->ScreenHeight())};
    PlatformOptions defaults;
    return {static_cast<float>(defaults.width), static_cast<float>(defaults.height)};
}

void UiScreen::SetSizeOverride(std::optional<glm::vec2> size) { g_Override = size; }

}  // namespace engine
