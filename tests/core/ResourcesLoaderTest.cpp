/*
 * Pins down how the resource loader orders completions, keeps handles and caches sprites. Asset
 * requests pass through ResourcesLoader to the shared AssetLoader and complete when a frame runs,
 * so the asynchronous tests issue requests, advance with Frames and then look at what arrived. Two
 * stores are watched: LoadDic keeps one handle per address until it is released, and SpritePoolDic
 * keeps the sprites cut from each atlas and outlives that release. Synchronous Load calls skip the
 * frame, return their result directly and log an error when they fail.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "core/AssetBundleLoader.h"
#include "core/ResourceMgr.h"
#include "core/ResourcesLoader.h"
#include "engine/media/AudioClip.h"

using namespace dravo;
using engine::AssetKind;
using engine::AssetLoader;
using engine::LogLevel;
using Asset = GlobalEnum::AssetType;

namespace {

using TextPtr = std::shared_ptr<engine::TextAsset>;
using SpritePtr = std::shared_ptr<engine::Sprite>;

class ResourcesLoaderTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        // Only these two texts are registered here; the ordering test relies on its other
        // addresses, Missing and NoCallbacks, having nothing behind them.
        AssetLoader::Instance().RegisterText("ScenesTable", "[scenes]");
        AssetLoader::Instance().RegisterText("Note", "[notes]");
        loader = ResourcesLoader::Instance();
    }
    ResourcesLoader* loader = nullptr;
};

}  // namespace

TEST_F(ResourcesLoaderTest, GetNameIsTheLastSegment) {
    struct Case {
        const char* path;
        // The name is whatever follows the last slash, so a trailing slash gives an empty name and
        // a path without a slash comes back whole.
        const char* name;
    } cases[] = {{"UI/Panels/MainPanel", "MainPanel"}, {"sound3", "sound3"}, {"Atlas/", ""}, {"/Lang", "Lang"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ResourcesLoader::GetName(c.path), c.name) << c.path;
}

TEST_F(ResourcesLoaderTest, GetManagerPicksTheLoaderByType) {
    EXPECT_EQ(ResourceMgr::GetManager(GlobalEnum::LoadType::Resource), static_cast<IResourceMgr*>(loader));
    IResourceMgr* bundles = ResourceMgr::GetManager(GlobalEnum::LoadType::AssetBundle);
    EXPECT_EQ(bundles, static_cast<IResourceMgr*>(AssetBundleLoader::Instance()));
    // Bundles are not used: nothing loads and no callback comes.
    int calls = 0;
    // Success and failure feed the same counter, so 0 at the end shows that neither callback came,
    // although ScenesTable is registered and loads through the other loader.
    bundles->LoadAsset<engine::TextAsset>("ScenesTable", [&](TextPtr) { ++calls; }, false,
                                          engine::Action<>::FromLambda([&] { ++calls; }));
    EXPECT_EQ(bundles->Load<engine::TextAsset>("ScenesTable", Asset::TextAsset), nullptr);
    Frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(ResourcesLoaderTest, CompletionsFollowTheirRequestsAndNeverComeInsideTheCall) {
    std::vector<std::string> got;
    int failed = 0;
    loader->LoadAsset<engine::TextAsset>("ScenesTable", [&](TextPtr t) { got.push_back(t->Text()); }, false);
    // The two failing requests sit between the good ones, so the order in got also shows that a
    // failure neither holds up nor reorders the completions behind it.
    loader->LoadAsset<engine::TextAsset>("Missing", [&](TextPtr) { got.push_back("wrong"); }, false,
                                         engine::Action<>::FromLambda([&] { ++failed; }));
    loader->LoadAsset<engine::TextAsset>("NoCallbacks", nullptr, false);  // fails silently
    loader->LoadAsset<engine::TextAsset>("Note", [&](TextPtr t) { got.push_back(t->Text()); }, false);
    // Checked before any frame runs: a loader that called back from inside LoadAsset would already
    // have put something in got.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(failed, 0);
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"[scenes]", "[notes]"}));
    EXPECT_EQ(failed, 1);
    Frames(5);  // each completes once
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(failed, 1);
    // Every requested address keeps its handle, failed ones too, until released.
    EXPECT_EQ(loader->LoadDic().size(), 4u);
}

TEST_F(ResourcesLoaderTest, AFailingCallbackIsLoggedAndTheNextCompletionStillRuns) {
    engine::LogCapture log;
    bool second = false;
    // The throwing callback is requested first. Its exception has to be caught around that one
    // completion, otherwise it would leave the loop before the ScenesTable callback had its turn.
    loader->LoadAsset<engine::TextAsset>("Note", [](TextPtr) { throw std::runtime_error("bad table"); }, false);
    loader->LoadAsset<engine::TextAsset>("ScenesTable", [&](TextPtr) { second = true; }, false);
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "action通知异常-->bad table"));
    EXPECT_TRUE(second);
}

TEST_F(ResourcesLoaderTest, OnlyTheFirstHandleOfAnAddressIsKept) {
    int calls = 0;
    loader->LoadAsset<engine::TextAsset>("ScenesTable", [&](TextPtr) { ++calls; }, false);
    engine::AssetHandle first = loader->LoadDic().at("ScenesTable");
    loader->LoadAsset<engine::TextAsset>("ScenesTable", [&](TextPtr) { ++calls; }, false);
    EXPECT_EQ(loader->LoadDic().at("ScenesTable"), first);
    Frames(1);
    EXPECT_EQ(calls, 2);
    // Two requests took two references, but LoadDic holds only the first handle. UnLoadAsset
    // releases that one, so the count goes from 2 to 1 and the address leaves the dictionary.
    EXPECT_EQ(AssetLoader::Instance().RefCount(AssetKind::Text, "ScenesTable"), 2);
    loader->UnLoadAsset("ScenesTable");
    EXPECT_EQ(AssetLoader::Instance().RefCount(AssetKind::Text, "ScenesTable"), 1);
    EXPECT_EQ(loader->LoadDic().count("ScenesTable"), 0u);
    // After release the next request starts afresh and is kept again.
    loader->LoadAsset<engine::TextAsset>("ScenesTable", nullptr, false);
    EXPECT_NE(loader->LoadDic().at("ScenesTable"), first);
}

TEST_F(ResourcesLoaderTest, AutoUnloadReleasesAfterTheCallback) {
    bool seen = false;
    // The dictionary is read from inside the callback: the handle must still be kept while the
    // asset is being used, and be gone once the frame is over.
    loader->LoadAsset<engine::TextAsset>(
        "Note", [&](TextPtr) { seen = loader->LoadDic().count("Note") == 1; }, true);
    Frames(1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(loader->LoadDic().count("Note"), 0u);
    EXPECT_FALSE(AssetLoader::Instance().IsLoaded(AssetKind::Text, "Note"));
}

TEST_F(ResourcesLoaderTest, UnloadingUnknownOrEverything) {
    loader->UnLoadAsset("NeverLoaded");  // nothing to do
    loader->LoadAsset<engine::TextAsset>("Note", nullptr, false);
    loader->LoadAsset<engine::TextAsset>("ScenesTable", nullptr, false);
    loader->LoadSpriteAsset("TestAtlas", "Red", [](SpritePtr) {});
    Frames(1);
    loader->UnLoadAsset("NeverLoaded");
    // The three entries are Note, ScenesTable and TestAtlas: a sprite request keeps the handle of
    // its atlas under the atlas name. Unloading an unknown address changes none of them.
    EXPECT_EQ(loader->LoadDic().size(), 3u);
    loader->UnLoadAllAsset();
    EXPECT_TRUE(loader->LoadDic().empty());
    EXPECT_FALSE(AssetLoader::Instance().IsLoaded(AssetKind::Text, "Note"));
    EXPECT_FALSE(AssetLoader::Instance().IsLoaded(AssetKind::SpriteAtlas, "TestAtlas"));
    EXPECT_EQ(loader->SpritePoolDic().at("TestAtlas").size(), 1u);  // the sprite cache stays
}

TEST_F(ResourcesLoaderTest, SpriteIsCutOnceAndThenServedFromTheCache) {
    SpritePtr first, second;
    loader->LoadSpriteAsset("TestAtlas", "Red", [&](SpritePtr s) { first = s; });
    // The first request has to wait for the atlas, so unlike the later ones in this test it cannot
    // answer inside the call.
    EXPECT_EQ(first, nullptr);
    Frames(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Red(Clone)");
    auto atlas = loader->LoadDic().at("TestAtlas").Get<engine::SpriteAtlas>();
    ASSERT_NE(atlas, nullptr);
    // Taken after the first cut, so an unchanged count shows that the second request reused the
    // cached sprite instead of cutting an equal one.
    int cuts = atlas->CutCount();

    loader->LoadSpriteAsset("TestAtlas", "Red", [&](SpritePtr s) { second = s; });
    EXPECT_EQ(second, first);  // at once, the cached sprite
    EXPECT_EQ(atlas->CutCount(), cuts);

    // Another sprite of the loaded atlas is cut at once and cached beside the first.
    SpritePtr blue;
    loader->LoadSpriteAsset("TestAtlas", "Blue", [&](SpritePtr s) { blue = s; });
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->Name(), "Blue(Clone)");
    EXPECT_EQ(loader->SpritePoolDic().at("TestAtlas").size(), 2u);
}

TEST_F(ResourcesLoaderTest, SpriteRequestWhileTheAtlasLoadsWaitsForThatRequest) {
    std::vector<std::string> got;
    // Both requests come before the atlas has loaded. The second must join the pending load, and
    // the callbacks must still arrive in the order of the requests.
    loader->LoadSpriteAsset("TestAtlas", "Red", [&](SpritePtr s) { got.push_back(s->Name()); });
    loader->LoadSpriteAsset("TestAtlas", "Blue", [&](SpritePtr s) { got.push_back(s->Name()); });
    EXPECT_EQ(AssetLoader::Instance().PendingCount(), 1u);  // no second atlas request
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"Red(Clone)", "Blue(Clone)"}));
    // One load serves both sprites, so only one reference is held.
    EXPECT_EQ(AssetLoader::Instance().RefCount(AssetKind::SpriteAtlas, "TestAtlas"), 1);
}

TEST_F(ResourcesLoaderTest, MissingSpriteOrAtlasNeverCallsBack) {
    int calls = 0;
    loader->LoadSpriteAsset("TestAtlas", "Green", [&](SpritePtr) { ++calls; });
    loader->LoadSpriteAsset("NoSuchAtlas", "Red", [&](SpritePtr) { ++calls; });
    Frames(2);
    // By now the first attempts have finished, so this round takes other paths: an atlas that is
    // already loaded but lacks the sprite, and an address whose load has already failed.
    loader->LoadSpriteAsset("TestAtlas", "Green", [&](SpritePtr) { ++calls; });
    loader->LoadSpriteAsset("NoSuchAtlas", "Red", [&](SpritePtr) { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 0);
    // A sprite that cannot be cut must leave no entry for its atlas, not even an empty one.
    EXPECT_EQ(loader->SpritePoolDic().count("TestAtlas"), 0u);
}

TEST_F(ResourcesLoaderTest, SynchronousLoadsFromTheBuiltInResources) {
    engine::LogCapture log;
    // For this kind the path names the atlas and then the sprite inside it, and the sprite is cut
    // before the call returns.
    auto sprite = loader->Load<engine::Sprite>("TestAtlas/Blue", Asset::SpriteAtlas);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Name(), "Blue(Clone)");

    engine::GameObject* cube = loader->Load<engine::GameObject>("TestCube", Asset::Prefab);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->Name(), "TestCube");
    // A prefab load hands back an object that is already live: it is active in the scene and has
    // woken exactly once.
    EXPECT_TRUE(cube->ActiveInHierarchy());
    EXPECT_EQ(cube->GetComponent<TemplateProbe>()->awakes, 1);

    EXPECT_EQ(loader->Load<engine::TextAsset>("Note", Asset::TextAsset)->Text(), "[notes]");
    // Checked before the deliberate failures below, so that the successful loads are shown to log
    // no error of their own.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    EXPECT_EQ(loader->Load<engine::AudioClip>("sound9", Asset::AudioClip), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "sound9 load fail!"));
    EXPECT_EQ(loader->Load<engine::Sprite>("TestAtlas/Green", Asset::SpriteAtlas), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "TestAtlas/Green load fail!"));

    // The address that just failed succeeds once its file exists, so a failed load is not
    // remembered. The four values written come back as 4 frames.
    WriteScratch("sounds/sound9.wav", Wav(22050, 1, {1, 2, 3, 4}));
    auto clip = loader->Load<engine::AudioClip>("sound9", Asset::AudioClip);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Frames(), 4);
}

TEST_F(ResourcesLoaderTest, SurvivesSceneLoadsOnceStarted) {
    // This frame lets the loader start before the scene changes; the test covers its survival only
    // from that point on.
    Frames(1);
    engine::World::Instance().LoadScene();
    Frames(1);
    EXPECT_EQ(ResourcesLoader::Instance(), loader);
    EXPECT_FALSE(loader->GetGameObject()->IsDestroyed());
}
