// The packaged pickups drawn offscreen: the diamond shows cyan, the star gold, and the marker's world
// text shows on the road.
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/GlTestSupport.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Transform.h"
#include "game/GameComponentTypes.h"
#include "game/TextEntity.h"
#include "ui/UIComponentTypes.h"

namespace {

class PropRenderTest : public gltest::GlRenderTest {
protected:
    void SetUp() override {
        gltest::GlRenderTest::SetUp();
        if (!platform) return;
        engine::AssetLoader::Instance().SetRoot(DRAVO_TEST_ASSETS);
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        dravo::RegisterGameComponentTypes();
        dravo::RegisterUIComponentTypes();
    }
    engine::GameObject* Make(const std::string& name, glm::vec3 at, glm::vec3 euler, float scale) {
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>(name);
        if (!source) return nullptr;
        engine::GameObject* obj = source->Instantiate();
        obj->GetTransform().SetPosition(at);
        obj->GetTransform().SetEulerAngles(euler);
        obj->GetTransform().SetLocalScale(glm::vec3(scale));
        obj->SetActive(true);
        return obj;
    }
    // Pixels of the box around a screen point that differ from the background.
    int Lit(const gltest::Picture& pic, glm::vec2 centre, int half) const {
        int lit = 0;
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x)
                if (gltest::Brightness(pic.At(centre + glm::vec2(x, y))) > gltest::Brightness(kBackground) + 0.25f) ++lit;
        return lit;
    }
};

}  // namespace

TEST_F(PropRenderTest, DiamondStarAndMarkerShowTheirLooks) {
    // The camera looks along +z; on the road the pickups face -x, so they are turned to face it.
    ASSERT_NE(Make("30001", {-2.5f, 3.0f, 0.0f}, {0, 0, 0}, 8.0f), nullptr);
    ASSERT_NE(Make("30002", {2.5f, 3.0f, 0.0f}, {0, -90, 0}, 8.0f), nullptr);
    engine::GameObject* platform = engine::GameObject::Create("Platform");
    platform->GetTransform().SetPosition({0.0f, -4.0f, 0.0f});
    platform->GetTransform().SetEulerAngles({0, -90, 0});
    platform->GetTransform().SetLocalScale(glm::vec3(6.0f));
    engine::GameObject* marker = Make("Text", {0, 0, 0}, {0, 0, 0}, 1.0f);
    ASSERT_NE(marker, nullptr);
    marker->GetTransform().SetParent(&platform->GetTransform(), false);
    marker->GetComponent<dravo::TextEntity>()->OnInit({});

    gltest::Picture pic = Render();
    engine::Color gem = pic.At(Screen({-2.5f, 3.0f, -1.5f}));
    EXPECT_GT(gem.b, gem.r + 0.2f) << "a cyan gem: " << gem.r << " " << gem.g << " " << gem.b;
    engine::Color star = pic.At(Screen({2.5f, 3.0f, -1.0f}));
    EXPECT_GT(star.r, star.b + 0.3f) << "a gold star: " << star.r << " " << star.g << " " << star.b;
    // The label's letters, 0.1 above the marker, 0.35 above its platform (all times six).
    const glm::vec2 label = Screen({0.0f, -4.0f + 6.0f * 0.45f, 0.0f});
    EXPECT_GT(Lit(pic, label, 12), 20) << "the text is drawn";
    gltest::ExpectColor(pic.At({5, 5}), kBackground, 0.02f, "around the pickups");
}
