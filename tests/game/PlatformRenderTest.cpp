// The packaged plain platform drawn offscreen: its click layer shows the look row's colours.
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/GlTestSupport.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "data/GameDataMgr.h"
#include "game/GameComponentTypes.h"
#include "game/NoteEntity.h"

using PlatformRenderTest = gltest::GlRenderTest;

TEST_F(PlatformRenderTest, PlainPlatformShowsItsClickColour) {
    auto& loader = engine::AssetLoader::Instance();
    loader.SetRoot(DRAVO_TEST_ASSETS);
    engine::RegisterRenderComponents();
    engine::RegisterAnimComponents();
    dravo::RegisterGameComponentTypes();
    auto notes = loader.LoadSync<engine::TextAsset>("Note");
    ASSERT_TRUE(notes);
    dravo::GameDataMgr::Instance()->OnInitNoteTable(notes->Text());
    auto source = loader.LoadSync<engine::Template>("ShortNote");
    ASSERT_TRUE(source);
    engine::GameObject* obj = source->Instantiate();
    obj->SetActive(true);
    auto* note = obj->GetComponent<dravo::NoteEntity>();
    ASSERT_NE(note, nullptr);
    note->mResTable = *dravo::GameDataMgr::Instance()->OnGetNoteTableById(40101);
    note->OnColorAnim(0.0f);
    // Top face towards the camera, which looks along +z.
    obj->GetTransform().SetPosition({0, 0, 0});
    obj->GetTransform().SetEulerAngles({-90, 0, 0});
    obj->GetTransform().SetLocalScale({4, 4, 4});

    gltest::Picture pic = Render();
    engine::Color centre = pic.At(Screen({0, 0, -0.3f}));
    EXPECT_GT(gltest::Brightness(centre), gltest::Brightness(kBackground) + 0.2f);
    // Look row 40101 clicks in a light blue with a blue glow.
    EXPECT_GT(centre.b, centre.r) << centre.r << " " << centre.g << " " << centre.b;
    gltest::ExpectColor(pic.At({5, 5}), kBackground, 0.02f, "around the platform");
}
