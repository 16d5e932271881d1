// Packaged skins drawn offscreen: each ball shows its own colour.
#include "data/GameDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/GlTestSupport.h"
#include "engine/render/RenderComponents.h"
#include "game/GameComponentTypes.h"

using ActorRenderTest = gltest::GlRenderTest;

TEST_F(ActorRenderTest, SkinsShowTheirBodyColours) {
    auto& loader = engine::AssetLoader::Instance();
    loader.SetRoot(DRAVO_TEST_ASSETS);
    // The component types are registered before a template is instantiated, so that its components
    // can be created by type.
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    dravo::RegisterGameComponentTypes();
    struct Case {
        const char* id;
        bool warm;  // more red than blue
    };
    // Ember is orange, Tide deep blue.
    for (Case c : {Case{"10004", true}, Case{"10005", false}}) {
        auto source = loader.LoadSync<engine::Template>(c.id);
        ASSERT_TRUE(source) << c.id;
        engine::GameObject* obj = source->Instantiate();
        obj->SetActive(true);
        obj->GetTransform().SetPosition({0, 0, 0});
        // The enlarged ball covers the middle of the picture while the corner at (5, 5) stays
        // background.
        obj->GetTransform().SetLocalScale({4, 4, 4});
        gltest::Picture pic = Render();
        engine::Color centre = pic.At(Screen({0, 0, -1.0f}));
        // Without this check an empty picture could pass for the blue skin, since a background
        // that is not redder than blue also satisfies the comparison below.
        EXPECT_GT(gltest::Brightness(centre), gltest::Brightness(kBackground) + 0.2f) << c.id;
        EXPECT_EQ(centre.r > centre.b, c.warm) << c.id << ": " << centre.r << " " << centre.g << " " << centre.b;
        gltest::ExpectColor(pic.At({5, 5}), kBackground, 0.02f, "around the ball");
        // The ball is destroyed at once so that it is not drawn again in the next skin's picture.
        engine::GameObject::DestroyImmediate(obj);
    }
}
