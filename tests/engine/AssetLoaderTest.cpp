/*
 * Drives the shared AssetLoader through its public calls and steps the world with Frames to see
 * when each request completes. An asynchronous request stays pending until a frame runs, then its
 * handle succeeds or fails and its callbacks run, while LoadSync answers at once. Handles count as
 * references to an asset that is shared by kind and address, and releasing the last one forgets
 * it. Assets come from three places in order: registered ones, the packaged root, then added
 * roots. The remaining tests check what audio, atlas, prefab and text files turn into, and that
 * malformed ones come back as null.
 */
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/media/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

AssetLoader& Loader() { return AssetLoader::Instance(); }

// Requests an asset from inside its Update and notes the frame of the request and of the completion.
class Requester : public Component {
public:
    void Update() override {
        // Update runs on each frame, so the flag keeps this to a single request. A second one
        // would overwrite requestFrame and spoil the comparison between the two frame numbers.
        if (requested) return;
        requested = true;
        requestFrame = Time::FrameCount();
        AssetLoader::Instance().LoadAsync<TextAsset>("Greeting").OnCompleted([this](const AssetHandle&) {
            completeFrame = Time::FrameCount();
        });
    }
    bool requested = false;
    // -1 means "not yet", which lets a test tell a callback that has not run from one that ran on
    // frame 0.
    int64_t requestFrame = -1, completeFrame = -1;
};

}  // namespace

using AssetLoaderTest = AssetTest;

TEST_F(AssetLoaderTest, CompletesOnALaterFrameNeverInsideTheRequest) {
    Loader().RegisterText("Greeting", "hello");
    std::vector<std::string> order;
    AssetHandle a = Loader().LoadAsync<TextAsset>("Greeting");
    a.OnCompleted([&](const AssetHandle& h) { order.push_back("a:" + h.Get<TextAsset>()->Text()); });
    // Nothing is registered or written under this address. The failing request sits between two
    // good ones to show that a failure keeps its place in the order.
    AssetHandle missing = Loader().LoadAsync<TextAsset>("NoSuchTable");
    missing.OnCompleted([&](const AssetHandle& h) { order.push_back(h.Succeeded() ? "missing:ok" : "missing:failed"); });
    AssetHandle b = Loader().LoadAsync<TextAsset>("Greeting");
    b.OnCompleted([&](const AssetHandle&) { order.push_back("b"); });

    // No frame has run since the requests, so the status is still Loading and no callback may have
    // fired, even though the text is already in memory.
    EXPECT_EQ(a.Status(), AssetStatus::Loading);
    EXPECT_TRUE(order.empty());
    Frames(1);
    // One frame serves all three requests, in the order they were made. A failed load calls its
    // callback as well, so code waiting on it is not left hanging.
    EXPECT_EQ(order, (std::vector<std::string>{"a:hello", "missing:failed", "b"}));
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(missing.Result(), nullptr);
    // Both requests share the one loaded asset.
    EXPECT_EQ(a.Result(), b.Result());
    // The handles a and b hold one reference each.
    EXPECT_EQ(Loader().RefCount(AssetKind::Text, "Greeting"), 2);
}

TEST_F(AssetLoaderTest, RequestMadeDuringAFrameCompletesInTheNextOne) {
    Loader().RegisterText("Greeting", "hello");
    auto* r = GameObject::Create("Requester")->AddComponent<Requester>();
    Frames(1);
    ASSERT_TRUE(r->requested);
    // The request was made by Update inside this frame. It has to wait for the next one, so the
    // callback has not touched completeFrame yet.
    EXPECT_EQ(r->completeFrame, -1);
    Frames(1);
    // A request made in frame n completes in frame n + 1, counted by the same clock in both
    // places.
    EXPECT_EQ(r->completeFrame, r->requestFrame + 1);
}

TEST_F(AssetLoaderTest, CallbackAddedAfterCompletionWaitsForTheNextFrame) {
    Loader().RegisterText("Greeting", "hello");
    AssetHandle h = Loader().LoadAsync<TextAsset>("Greeting");
    Frames(1);
    ASSERT_TRUE(h.Succeeded());
    int calls = 0;
    h.OnCompleted([&](const AssetHandle&) { ++calls; });
    // The handle is already done, yet the callback does not run inside OnCompleted. Callers can
    // therefore finish their own setup after registering, whether or not the asset was loaded
    // before.
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    // Two further frames would reveal a callback that stays registered after it has run.
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetLoaderTest, ReleaseCountsPerHandleAndTheLastOneForgetsTheAsset) {
    WriteScratch("tables/Scores.json", "[1,2,3]");
    AssetHandle a = Loader().LoadAsync<TextAsset>("Scores");
    AssetHandle b = Loader().LoadAsync<TextAsset>("Scores");
    Frames(1);
    AssetPtr first = a.Result();
    ASSERT_NE(first, nullptr);
    Loader().Release(a);
    Loader().Release(a);  // twice is harmless
    // Two handles gave a count of 2. The first release of a makes it 1, and the second must not
    // take away the reference that belongs to b.
    EXPECT_EQ(Loader().RefCount(AssetKind::Text, "Scores"), 1);
    Loader().Release(b);
    // Releasing b brings the count to zero, and the asset is forgotten at once, without waiting
    // for a frame.
    EXPECT_FALSE(Loader().IsLoaded(AssetKind::Text, "Scores"));

    // The next request reads the file again.
    WriteScratch("tables/Scores.json", "[4]");
    AssetHandle c = Loader().LoadAsync<TextAsset>("Scores");
    Frames(1);
    EXPECT_NE(c.Result(), first);
    // A cached copy would still say "[1,2,3]". The new text shows that the file was opened again
    // after the last release.
    EXPECT_EQ(c.Get<TextAsset>()->Text(), "[4]");
}

TEST_F(AssetLoaderTest, HandleReleasedWhileLoadingStillCompletesOnce) {
    Loader().RegisterText("Greeting", "hello");
    AssetHandle h = Loader().LoadAsync<TextAsset>("Greeting");
    int calls = 0;
    h.OnCompleted([&](const AssetHandle& done) {
        ++calls;
        EXPECT_EQ(done.Get<TextAsset>()->Text(), "hello");
    });
    // The release comes before any frame, so the request is still in flight. It is not cancelled:
    // the callback runs and can still read the text through the handle it is given.
    Loader().Release(h);
    Frames(3);
    EXPECT_EQ(calls, 1);
    // The only reference was given up before the load finished, so nothing may stay loaded after
    // the callback.
    EXPECT_FALSE(Loader().IsLoaded(AssetKind::Text, "Greeting"));
}

TEST_F(AssetLoaderTest, FilesResolveByKindFolderAndTextLosesItsByteOrderMark) {
    // The three bytes EF BB BF are the UTF-8 byte order mark. The text expected below starts
    // directly at the brace.
    WriteScratch("tables/Lang.json", "\xEF\xBB\xBF{\"k\":1}");
    WriteScratch("tables/UI/Notes.txt", "plain");
    // This file really exists, so the "../tables/Escape" case below would find it if the address
    // were simply joined to the folder. Its failure shows that such addresses are refused, not
    // merely that a file is absent.
    WriteScratch("tables/Escape.json", "{}");
    // Extensions are left out of the addresses, and both .json and .txt are found. "Notes" must
    // fail although UI/Notes.txt exists, because subfolders are not searched.
    struct Case {
        std::string address;
        bool found;
        std::string text;
    } cases[] = {
        {"Lang", true, "{\"k\":1}"},
        {"UI/Notes", true, "plain"},
        {"Notes", false, ""},
        {"../tables/Escape", false, ""},
        {"/etc/hostname", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        AssetHandle h = Loader().LoadAsync<TextAsset>(c.address);
        Frames(1);
        EXPECT_EQ(h.Succeeded(), c.found) << c.address;
        if (c.found) {
            EXPECT_EQ(h.Get<TextAsset>()->Text(), c.text) << c.address;
            // The name is the part after the last slash. "UI/Notes" gives "Notes"; for "Lang"
            // rfind returns npos, and npos + 1 wraps to 0, so the whole address is kept.
            EXPECT_EQ(h.Get<TextAsset>()->Name(), c.address.substr(c.address.rfind('/') + 1)) << c.address;
        }
    }
}

TEST_F(AssetLoaderTest, GeneratedContentIsFoundAfterThePackagedRoot) {
    WriteScratch("tables/Both.json", "packaged");
    auto generated = ScratchRoot() / "generated";
    std::filesystem::create_directories(generated / "tables");
    // The temporary stream is closed at the end of the statement, so the content is on disk before
    // the loader looks for it.
    std::ofstream(generated / "tables/Both.json") << "generated";
    std::ofstream(generated / "tables/OnlyGenerated.json") << "only";
    Loader().AddRoot(generated.string());
    // Both roots hold tables/Both.json, and the packaged one wins. An added root only fills in
    // what the packaged one lacks.
    EXPECT_EQ(Loader().LoadSync<TextAsset>("Both")->Text(), "packaged");
    ASSERT_NE(Loader().LoadSync<TextAsset>("OnlyGenerated"), nullptr);
    EXPECT_EQ(Loader().LoadSync<TextAsset>("OnlyGenerated")->Text(), "only");
    // The loader is a single shared instance, so the added root is taken out again here.
    Loader().ClearExtraRoots();
}

TEST_F(AssetLoaderTest, RegisteredAssetsComeBeforeFiles) {
    WriteScratch("tables/Prop.json", "from file");
    Loader().RegisterText("Prop", "from memory");
    EXPECT_EQ(Loader().LoadSync<TextAsset>("Prop")->Text(), "from memory");
    // Unregistering uncovers the file of the same address. The earlier load from memory must not
    // linger as a cached result.
    Loader().Unregister(AssetKind::Text, "Prop");
    EXPECT_EQ(Loader().LoadSync<TextAsset>("Prop")->Text(), "from file");
}

TEST_F(AssetLoaderTest, WorldResetDropsRequestsOfTheOldWorld) {
    Loader().RegisterText("Greeting", "hello");
    int calls = 0;
    Loader().LoadAsync<TextAsset>("Greeting").OnCompleted([&](const AssetHandle&) { ++calls; });
    // The reset comes while the first request is pending. Its callback belongs to the old world
    // and must not run in the new one.
    World::Instance().Reset();
    AssetHandle fresh = Loader().LoadAsync<TextAsset>("Greeting");
    // Only the request made after the reset is counted.
    EXPECT_EQ(Loader().PendingCount(), 1u);
    Frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(fresh.Succeeded());
}

TEST_F(AssetLoaderTest, AudioClipsDecodeToInterleavedFloatFrames) {
    // Six 16-bit samples in two channels make three frames, stored left, right, left, right.
    // Dividing by 32768 gives the floats: 16384 becomes 0.5 and -32768 becomes exactly -1.
    WriteScratch("sounds/sound3.wav", Wav(8000, 2, {0, 16384, -16384, 32767, 8192, -32768}));
    AssetHandle h = Loader().LoadAsync<AudioClip>("sound3");
    Frames(1);
    auto clip = h.Get<AudioClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "sound3");
    EXPECT_EQ(clip->SampleRate(), 8000);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frames(), 3);
    EXPECT_DOUBLE_EQ(clip->Length(), 3.0 / 8000);
    ASSERT_EQ(clip->Samples().size(), 6u);
    EXPECT_FLOAT_EQ(clip->Sample(1), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2), -0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(5), -1.0f);

    WriteScratch("sounds/broken.wav", "RIFF not really");
    // The capture has to exist before the load, since the test looks for the clip's name in what
    // the failure logs.
    LogCapture log;
    EXPECT_EQ(Loader().LoadSync<AudioClip>("broken"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("broken"));
}

TEST_F(AssetLoaderTest, AtlasCutsNamedCopiesFromItsTexture) {
    auto atlas = Loader().LoadSync<SpriteAtlas>("TestAtlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->SpriteCount(), 2);
    auto tex = atlas->GetTexture();
    ASSERT_NE(tex, nullptr);
    ASSERT_EQ(tex->Width(), 64);
    ASSERT_EQ(tex->Height(), 32);
    // Left half red, right half blue.
    EXPECT_EQ(tex->Pixels()[0], 255);
    EXPECT_EQ(tex->Pixels()[2], 0);
    // Pixels are four bytes each, row by row. The last pixel of the first row is number 63, and
    // byte 2 of it is blue.
    EXPECT_EQ(tex->Pixels()[(63) * 4 + 2], 255);

    auto blue = atlas->GetSprite("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->Name(), "Blue(Clone)");
    EXPECT_EQ(blue->GetTexture(), tex);
    EXPECT_FLOAT_EQ(blue->Rect().x, 32);
    EXPECT_FLOAT_EQ(blue->Rect().width, 32);
    EXPECT_FLOAT_EQ(blue->Pivot().y, 0);
    EXPECT_NE(atlas->GetSprite("Blue"), blue);  // each call cuts a new copy
    EXPECT_EQ(atlas->GetSprite("Green"), nullptr);
    // Only the two successful "Blue" calls count as cuts; asking for the unknown "Green" adds
    // nothing.
    EXPECT_EQ(atlas->CutCount(), 2);
}

TEST_F(AssetLoaderTest, PrefabIsParkedAsleepUntilReleased) {
    AssetHandle h = Loader().LoadAsync<GameObject>("TestCube");
    Frames(1);
    GameObject* prefab = h.Get<GameObject>();
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->Name(), "TestCube");
    // The object's own flag is on while the hierarchy reports it inactive, so it is held off from
    // above. That is why Find does not see it and Awake has not run on its components.
    EXPECT_TRUE(prefab->ActiveSelf());
    EXPECT_FALSE(prefab->ActiveInHierarchy());
    EXPECT_EQ(GameObject::Find("TestCube"), nullptr);
    EXPECT_EQ(prefab->GetComponent<TemplateProbe>()->awakes, 0);
    // Scene loads keep loaded assets.
    World::Instance().LoadScene();
    EXPECT_FALSE(prefab->IsDestroyed());

    Loader().Release(h);
    // The release destroys the object immediately, with no frame in between, and the handle then
    // yields null instead of a dangling pointer.
    EXPECT_TRUE(prefab->IsDestroyed());
    EXPECT_EQ(h.Get<GameObject>(), nullptr);
}

TEST_F(AssetLoaderTest, DefaultRootIsThePackagedAssetsFolderBesideTheBuild) {
    // The tests binary sits one folder below the game's, whose assets link is found from here too.
    std::filesystem::path root = AssetLoader::DefaultRoot();
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "templates" / "TestCube.json")) << root;
}

// Packaged readers never abort on what a file holds, and never recurse without a bound.
TEST_F(AssetLoaderTest, MalformedAtlasesTemplatesAndMaterialsAreFailedLoads) {
    // Valid JSON whose only fault is depth: 10000 objects, each inside the children array of the
    // one before. Every object adds two levels, so a reader that recursed freely could exhaust the
    // stack.
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 10000; ++i) deep += "]}";
    // Here a single object holds a field of 5000 nested arrays. A limit that counted only child
    // objects would let it through.
    std::string deepButFew = R"({"name": "root", "components": [{"type": "X", "f": )" + std::string(5000, '[') +
                             std::string(5000, ']') + "}]}";
    WriteScratch("atlases/NumberTexture.json", R"({"texture": 7, "sprites": []})");
    WriteScratch("atlases/ObjectTexture.json", R"({"texture": {"a": 1}})");
    WriteScratch("templates/Deep.json", deep);
    WriteScratch("templates/DeepField.json", deepButFew);
    WriteScratch("materials/Deep.json", R"({"shader": "s", "floats": )" + std::string(5000, '[') + std::string(5000, ']') + "}");
    EXPECT_EQ(Loader().LoadSync<SpriteAtlas>("NumberTexture"), nullptr);
    EXPECT_EQ(Loader().LoadSync<SpriteAtlas>("ObjectTexture"), nullptr);
    EXPECT_EQ(Loader().LoadSync<Template>("Deep"), nullptr);
    EXPECT_EQ(Loader().LoadSync<Template>("DeepField"), nullptr);
    EXPECT_EQ(Loader().LoadSync<Material>("Deep"), nullptr);
    std::string error;
    // The same text goes straight to the parser and then to registration, so the limit holds
    // without a file as well, and the parser gives a reason.
    EXPECT_EQ(Template::Parse(deep, "Deep", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Loader().RegisterTemplate("Deep", deep));
    // The game's own nesting still reads.
    std::string ok;
    // Twenty levels must still parse, which keeps the limit from being set too low.
    for (int i = 0; i < 20; ++i) ok += R"({"name": "n", "children": [)";
    ok += "{}";
    for (int i = 0; i < 20; ++i) ok += "]}";
    EXPECT_NE(Template::Parse(ok, "Ok"), nullptr);
}
