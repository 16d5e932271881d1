/*
 * Runs the start-up load one frame at a time and checks what it leaves behind in the tables,
 * object pools, sound effects and sprite cache. The fixture adds the generated asset root and
 * registers the component types, then hooks the loading events, so each test only has to call
 * OnInit and step frames until finished turns non-zero. One test covers the full load, the other a
 * load in which three tables are replaced by empty texts.
 */
#include <string>

#include "AssetTestSupport.h"
#include "audio/EffectsAudioMgr.h"
#include "content/NetworkManager.h"
#include "core/ObjectPool.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "data/ChatDataMgr.h"
#include "data/GameDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/render/RenderComponents.h"
#include "game/ActorSpriteMgr.h"
#include "game/GameComponentTypes.h"
#include "scene/SceneComponentTypes.h"

using namespace dravo;

namespace {

class StartupListTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        engine::AssetLoader::Instance().AddRoot(std::string(DRAVO_GENERATED_DIR) + "/assets");
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        RegisterSceneComponentTypes();
        RegisterGameComponentTypes();
        ASSERT_NE(TimeMgr::Instance(), nullptr);
        // Hooked before OnInit is called, so the first progress report is recorded too.
        EventManager::OnLoading.AddEventHandler(engine::Action<float>::FromLambda([this](float p) { progress.push_back(p); }));
        EventManager::OnLoadingFinishNotity.AddEventHandler(engine::Action<>::FromLambda([this] { ++finished; }));
    }
    void TearDown() override {
        // The loader is a shared instance: a root left in it would still be searched by later
        // tests in the same process.
        engine::AssetLoader::Instance().ClearExtraRoots();
        AssetTest::TearDown();
    }
    // Gives 0 both for a pool that is empty and for a name that has no pool; using find keeps the
    // check itself from creating an entry.
    size_t InPool(const std::string& name) {
        auto& pools = ObjectPool::Instance()->Pools();
        auto it = pools.find(name);
        return it == pools.end() ? 0 : it->second.size();
    }
    std::vector<float> progress;
    int finished = 0;
};

}  // namespace

TEST_F(StartupListTest, RunsEveryStepToTheEndWhateverIsMissing) {
    engine::LogCapture log;
    NetworkManager* net = NetworkManager::Instance();
    net->OnInit();
    // The 200-frame cap turns a load that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 200 && finished == 0; ++i) Frames(1);
    ASSERT_EQ(finished, 1) << "start-up reaches its end";
    EXPECT_EQ(net->MaxLoadNum(), 21);
    // 21 steps give 22 reports: the one at index 0 comes ahead of the 1/21 of the first step, and
    // the last is 21/21.
    ASSERT_EQ(progress.size(), 22u);
    EXPECT_FLOAT_EQ(progress[1], 1.0f / 21.0f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Tables of every kind arrived.
    EXPECT_FALSE(GameDataMgr::Instance()->ResTableList().empty());
    EXPECT_FALSE(GameDataMgr::Instance()->EffectTable().empty());
    EXPECT_EQ(GameDataMgr::Instance()->DefaultSceneId(), 50001);
    EXPECT_FALSE(ActorDataMgr::Instance()->ActorList().empty());
    // Pools: the music line's stripes and a scene per theme.
    EXPECT_EQ(InPool("FX_Line"), 25u);
    for (const GameResTable& theme : GameDataMgr::Instance()->ResTableList())
        EXPECT_EQ(InPool(std::to_string(theme.scene_id)), 1u) << theme.scene_id;
    // The platform pools, and the barriers back 0.2 s after their first wake-up.
    EXPECT_EQ(InPool("LongNote"), 10u);
    EXPECT_EQ(InPool("ShortNote"), 30u);
    EXPECT_EQ(InPool("BarrierNote"), 0u) << "all twenty are out";
    // The effects go back to their pools 0.1 s after being coloured.
    Frames(15);
    // The barriers were all out above, so this count of 20 shows that each of them came back.
    EXPECT_EQ(InPool("BarrierNote"), 20u);
    for (const NoteEffectTable& row : GameDataMgr::Instance()->EffectTable())
        EXPECT_EQ(InPool(std::to_string(row.id)), 2u) << row.id;
    // The eleven sound effects are registered under their names.
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(EffectsAudioMgr::Instance()->ContainsClip(ToString(static_cast<GlobalEnum::EffectAudioName>(i)))) << i;
    // Every skin has its models pooled and its icon cached.
    EXPECT_FALSE(log.ContainsSubstring("启动加载失败：ActorSpriteAtlas"));
    for (const ActorTable& row : ActorDataMgr::Instance()->ActorList()) {
        EXPECT_EQ(InPool(std::to_string(row.id)), 4u) << row.id;
        EXPECT_NE(ActorSpriteMgr::Instance()->OnGetSpriteByDic(std::to_string(row.id)), nullptr) << row.id;
    }
}

TEST_F(StartupListTest, EmptyTablesSkipTheirSteps) {
    NetworkManager* net = NetworkManager::Instance();
    // Registered ahead of OnInit so that the load finds these texts in place.
    engine::AssetLoader::Instance().RegisterText("actor", "");
    engine::AssetLoader::Instance().RegisterText("Prop", "");
    engine::AssetLoader::Instance().RegisterText("Effect", "");
    net->OnInit();
    for (int i = 0; i < 200 && finished == 0; ++i) Frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(InPool("30001"), 0u);
}
