// A ring image drawn offscreen: its band shows in the image's colour, its hole lets the background through.
#include "engine/gl/GlTestSupport.h"
#include "engine/ui/Image.h"
#include "ui/CircleImage.h"

using gltest::ExpectColor;
using gltest::GlRenderTest;
using gltest::Picture;

TEST_F(GlRenderTest, CircleImageRingLeavesItsHoleOpen) {
    engine::Canvas* canvas = MakeCanvas();
    auto* image = Element<engine::Image>(canvas, {100, 100}, {100, 150});
    image->SetColor({1, 0, 0, 1});
    auto* ring = image->GetGameObject()->AddComponent<dravo::Ostrand::CircleImage>();
    ring->fill = false;
    ring->thickness = 20;
    ring->segements = 60;

    Picture pic = Render();
    ExpectColor(pic.At({100, 150}), kBackground, 0.02f, "the hole");
    ExpectColor(pic.At({100 + 40, 150}), {1, 0, 0, 1}, 0.02f, "the band");
    ExpectColor(pic.At({100 + 48, 150 + 48}), kBackground, 0.02f, "the rectangle's corner, outside the ring");
}
