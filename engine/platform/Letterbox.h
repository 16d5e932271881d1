#pragma once
// The game keeps its portrait shape in any window: the largest rectangle of that shape, centred,
// with bars at the sides or above and below. Never empty, so a 1 x 1 (or minimised, 0 x 0) window
// divides by nothing. An aspect of 0 fills the window.
namespace engine {

struct ViewRect {
    int x = 0;
    int y = 0;
    int w = 1;
    int h = 1;
};

ViewRect Letterbox(int windowWidth, int windowHeight, int aspectWidth, int aspectHeight);

}  // namespace engine
