// The skin store drawn offscreen on a portrait window with the packaged skins, their icons and
// models: every skin's card shows a picture of its own, and the stage shows the selected skin
// turning in the preview picture the actor controller draws.
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "core/ObjectPool.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/gl/PortraitRenderSupport.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/UIDriver.h"
#include "game/ActorCtrl.h"
#include "game/ActorSpriteMgr.h"
#include "game/GameComponentTypes.h"
#include "game/MainScene.h"
#include "screens/StoreCellView.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"
#include "screens/StoreTypes.h"
#include "ui/UIComponentTypes.h"

namespace {

using Signature = std::array<float, 48>;  // mean colours of a 4 x 4 grid over a picture

class StoreRenderTest : public PortraitRenderTest {
protected:
    void SetUp() override {
        PortraitRenderTest::SetUp();
        if (!platform) return;
        auto& loader = engine::AssetLoader::Instance();
        loader.SetRoot(DRAVO_TEST_ASSETS);
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        dravo::RegisterGameComponentTypes();
        dravo::RegisterUIComponentTypes();
        dravo::RegisterStoreTypes();
        dravo::PlayerDataMgr::Instance()->GetPlayerData().curActorId = 10001;
        dravo::ActorDataMgr::Instance()->ReadActorTable(loader.LoadSync<engine::TextAsset>("actor")->Text());
        auto atlas = loader.LoadSync<engine::SpriteAtlas>("ActorSpriteAtlas");
        ASSERT_TRUE(atlas);
        ASSERT_NE(dravo::TimeMgr::Instance(), nullptr);
        for (const dravo::ActorTable& skin : dravo::ActorDataMgr::Instance()->ActorList()) {
            const std::string id = std::to_string(skin.id);
            dravo::ActorSpriteMgr::Instance()->OnSetSpriteToDic(id, atlas->GetSprite(id));
            auto model = loader.LoadSync<engine::Template>(id);
            ASSERT_TRUE(model) << id;
            engine::GameObject* obj = model->Instantiate();
            obj->SetName(id);
            dravo::ObjectPool::Instance()->CreatePool(obj, 1);
            obj->SetActive(false);  // the pool's template stays out of the picture
        }
        // The preview stage as the game builds it, and the controller that fills it.
        rt = std::make_shared<engine::RenderTexture>("ActorRt", 512, 512, 8);
        actors = engine::GameObject::Create("ActorCtrl")->AddComponent<dravo::ActorCtrl>();
        actors->m_RtCamera = dravo::MakeActorPreviewStage(actors->m_EmptyActorEntityParent);
        actors->SetPreviewTarget(rt);

        engine::GameObject* canvasObj = engine::GameObject::Create("Home");
        engine::RectTransform::Ensure(canvasObj);
        auto* canvas = canvasObj->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
        auto* scaler = canvasObj->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1024, 2048});
        canvas->UpdateCanvas();
        auto page = loader.LoadSync<engine::Template>("StorePanel");
        ASSERT_TRUE(page);
        engine::GameObject* root = page->Instantiate(&canvasObj->GetTransform());
        engine::RectTransform::Of(root)->StretchToParent();
        store = root->GetComponent<dravo::StorePanel>();
    }
    // The mean colours of a 4 x 4 grid over the element's middle, where the picture is.
    static Signature Sign(const gltest::Picture& pic, const engine::GameObject* picture, float halfSize) {
        Signature s{};
        const glm::vec2 c = engine::UIDriver::ScreenCenter(picture);
        for (int gy = 0; gy < 4; ++gy)
            for (int gx = 0; gx < 4; ++gx) {
                engine::Color sum{0, 0, 0, 0};
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 4; ++x) {
                        const float px = c.x - halfSize + (gx * 4 + x + 0.5f) * halfSize / 8;
                        const float py = c.y - halfSize + (gy * 4 + y + 0.5f) * halfSize / 8;
                        const engine::Color p = pic.At({px, py});
                        sum.r += p.r / 16, sum.g += p.g / 16, sum.b += p.b / 16;
                    }
                s[(gy * 4 + gx) * 3] = sum.r, s[(gy * 4 + gx) * 3 + 1] = sum.g, s[(gy * 4 + gx) * 3 + 2] = sum.b;
            }
        return s;
    }
    static float Distance(const Signature& a, const Signature& b) {
        float d = 0;
        for (size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
        return d;
    }
    // Pixels of the preview picture by colour: warm (red over blue) and cool (blue over red).
    struct Tally {
        int warm = 0, cool = 0;
    };
    Tally Preview(const gltest::Picture& pic) const {
        Tally t;
        const glm::vec2 c = engine::UIDriver::ScreenCenter(store->m_ActorRawImage->GetGameObject());
        // The skin stands in the middle, well inside the stage's ring and above its podium.
        for (float y = -50; y <= 70; y += 3)
            for (float x = -60; x <= 60; x += 3) {
                const engine::Color p = pic.At({c.x + x, c.y + y});
                if (p.r > p.b + 0.3f && p.r > 0.5f) ++t.warm;
                if (p.b > p.r + 0.3f && p.b > 0.5f) ++t.cool;
            }
        return t;
    }

    std::shared_ptr<engine::RenderTexture> rt;
    dravo::ActorCtrl* actors = nullptr;
    dravo::StorePanel* store = nullptr;
};

}  // namespace

TEST_F(StoreRenderTest, EverySkinShowsAPictureOfItsOwnAndThePreviewShowsTheSelectedSkin) {
    ASSERT_NE(store, nullptr);
    // Ember: orange-red.
    dravo::ActorDataMgr::Instance()->OnChangeCurSelectedActor(10004);
    store->OnShowPanel(true);
    ASSERT_EQ(store->StoreScroller->CellCount(), 6);
    EXPECT_EQ(store->m_ActorRawImage->Texture(), rt) << "the stage shows the preview picture";

    std::map<int, Signature> seen;
    const float half = 80.0f * engine::UIDriver::CanvasScale();  // inside the 214-unit picture
    gltest::Picture first;
    for (int row : {0, 3}) {
        store->StoreScroller->JumpToIndex(row);
        gltest::Picture pic = Render(row == 0 ? "StoreGridTop" : "StoreGridBottom");
        ASSERT_GT(pic.width, 0);
        if (row == 0) first = pic;
        for (engine::ListCell* cell : store->StoreScroller->ActiveCells())
            for (dravo::StoreItem* item : static_cast<dravo::StoreCellView*>(cell)->rowCellViews) {
                engine::GameObject* picture = item->Look.ActorImage->GetGameObject();
                if (!item->m_Table || !engine::UIDriver::IsVisible(picture)) continue;
                // Only pictures wholly below the stage count.
                const glm::vec2 c = engine::UIDriver::ScreenCenter(picture);
                if (c.y + half > At(0, 610).y || c.y - half < 0) continue;
                seen.emplace(item->m_Table->id, Sign(pic, picture, half));
            }
    }
    ASSERT_EQ(seen.size(), 16u) << "every skin was in view once";
    for (auto a = seen.begin(); a != seen.end(); ++a)
        for (auto b = std::next(a); b != seen.end(); ++b)
            EXPECT_GT(Distance(a->second, b->second), 1.5f) << a->first << " and " << b->first << " look alike";

    const Tally ember = Preview(first);
    EXPECT_GT(ember.warm, 40) << "the ember skin turns on the stage";
    EXPECT_LT(ember.cool, ember.warm / 4);

    // Tide: deep blue. Selecting it in the grid puts it on the stage.
    dravo::ActorDataMgr::Instance()->OnChangeCurSelectedActor(10005);
    dravo::EventManager::OnChangeSelectedActor.BroadCastEvent(false);
    const Tally tide = Preview(Render("StorePreviewTide"));
    EXPECT_GT(tide.cool, 40) << "the tide skin replaces it";
    EXPECT_LT(tide.warm, tide.cool / 4);
}
