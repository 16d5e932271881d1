// Objects destroyed while code still holds them: in the frame's destruction pass, from a host
// message, during activation, from a late hook; and what must stop with them.
#include <chrono>
#include <memory>
#include <thread>

#include "TestSupport.h"
#include "audio/MusicAudioMgr.h"
#include "core/TimeMgr.h"
#include "engine/media/MediaFetcher.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// Counts the lifecycle hooks a component receives, so tests can check that each came exactly as
// often as expected.
struct Counter : Component {
    int enables = 0, disables = 0, destroys = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
};

}  // namespace

TEST_F(WorldTest, AParentAndItsChildDestroyedInOneFrame) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    child->AddComponent<Counter>();
    GameObject::Destroy(parent);
    // The child would already go with its parent. Naming it as well puts it up for destruction
    // twice in one frame, and the pass has to cope with that.
    GameObject::Destroy(child);
    Frames(1);
    EXPECT_TRUE(World::Instance().Objects().empty());
}

TEST_F(WorldTest, AMessageHandlerDestroyingItsOwnObject) {
    struct Killer : Component {
        void Awake() override {
            RegisterMessage("Kill", MessageHandler::FromLambda([this](const MessageArg&) {
                GameObject::DestroyImmediate(GetGameObject());
            }));
            // A second handler for the same message, holding the same component. It comes after
            // the one that destroys the object, so dispatch has to deal with a list whose owner
            // vanished halfway.
            RegisterMessage("Kill", MessageHandler::FromLambda([this](const MessageArg&) { ++after; }));
        }
        int after = 0;
    };
    GameObject* go = GameObject::Create("K");
    go->AddComponent<Killer>();
    go->AddComponent<Counter>();
    World::Instance().SendMessage("K", "Kill", std::string("x"));
    Frames(1);
    EXPECT_EQ(GameObject::Find("K"), nullptr);
}

TEST_F(WorldTest, AwakeThatHidesItsObjectGetsNoOnEnableUntilShown) {
    struct HideInAwake : Counter {
        // Awake runs inside AddComponent, so the object is already hidden when OnEnable would be
        // due. The hook is held back until SetActive(true) and then comes once.
        void Awake() override { GetGameObject()->SetActive(false); }
    };
    GameObject* go = GameObject::Create("A");
    auto* c = go->AddComponent<HideInAwake>();
    EXPECT_EQ(c->enables, 0);
    go->SetActive(true);
    EXPECT_EQ(c->enables, 1);
    go->SetActive(false);
    EXPECT_EQ(c->disables, 1);
}

TEST_F(WorldTest, ADisableThatDestroysASiblingDuringTheWalk) {
    GameObject* parent = GameObject::Create("P");
    GameObject* a = GameObject::Create("A", &parent->GetTransform());
    GameObject* b = GameObject::Create("B", &parent->GetTransform());
    a->AddComponent<Counter>();
    struct DisableKills : Component {
        GameObject* other = nullptr;
        void OnDisable() override {
            if (other) GameObject::DestroyImmediate(other);
            // Cleared after use, so a later disable does not touch the destroyed object again.
            other = nullptr;
        }
    };
    b->AddComponent<DisableKills>()->other = a;  // B is disabled before A (child first, last first)
    parent->SetActive(false);
    // Switching back on walks the children again, now without A. Only B is left to be counted.
    parent->SetActive(true);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
}

TEST_F(WorldTest, DeletingTheSongCacheStopsItsEndTasks) {
    ASSERT_NE(dravo::TimeMgr::Instance(), nullptr);
    auto* mgr = dravo::MusicAudioMgr::Instance();
    // 500 mono samples at 1000 Hz last half a second. Playing without a loop schedules one task
    // for the clip's end.
    mgr->Play(std::make_shared<AudioClip>("1001", 1000, 1, std::vector<float>(500, 0.1f)), false);
    EXPECT_EQ(dravo::TimeMgr::Instance()->Tasks()->size(), 1u);
    mgr->OnDelete();
    EXPECT_EQ(dravo::TimeMgr::Instance()->Tasks()->size(), 0u);
    // 60 frames of a fiftieth of a second are 1.2 seconds, well past the point where a task left
    // behind would have fired.
    Frames(60, kTicksPerSecond / 50);  // the end would have come half a second in
}

TEST_F(WorldTest, AFetchCancelledByAnEarlierCompletionStaysSilent) {
    auto& fetcher = MediaFetcher::Instance();
    int owner = 0, delivered = 0;
    fetcher.FetchTexture(&owner, "file:///nonexistent/a.png", [&](const MediaResult&) {
        ++delivered;
        // Both fetches belong to the same owner, so this cancels the second one from inside the
        // first one's callback.
        fetcher.Cancel(&owner);
    });
    fetcher.FetchTexture(&owner, "file:///nonexistent/b.png", [&](const MediaResult&) { ++delivered; });
    // Gives both fetches time to fail in the background before any frame runs, so that the second
    // result is normally waiting when the first is delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Frames(2);
    EXPECT_EQ(delivered, 1);
    fetcher.Reset();
}
