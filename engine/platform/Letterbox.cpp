#include "engine/platform/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

ViewRect Letterbox(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight) {
    ViewRect r;
    const int64_t ww = std::max(windowWidth, 1), wh = std::max(windowHeight, 1);
    const bool fill = aspectWidth <= 0 || aspectHeight <= 0;
    const int64_t aw = fill ? ww : aspectWidth, ah = fill ? wh : aspectHeight;
    // Integer arithmetic: the bars are the same width on both sides to a pixel, whatever the size.
    if (ww * ah > wh * aw) {  // wider than the game: bars at the sides
        r.h = static_cast<int>(wh);
        r.w = static_cast<int>(std::max<int64_t>(1, wh * aw / ah));
    } else {
        r.w = static_cast<int>(ww);
        r.h = static_cast<int>(std::max<int64_t>(1, ww * ah / aw));
    }
    r.x = static_cast<int>((ww - r.w) / 2);
    r.y = static_cast<int>((wh - r.h) / 2);
    return r;
}

}  // namespace engine
