/*
 * Drives the scene world and compares the callbacks its components receive with exact expected
 * lists. Probes append their object's name and the callback to g_Calls, which the fixture clears
 * before each test and the tests clear again between phases, so a comparison covers one phase.
 * Frames advances the world; checks made without it show what happens inside the call itself. The
 * transform test stands outside the fixture and resets the world on its own.
 */
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_Calls;

// Records every callback it gets, tagged with its object's name.
class Probe : public Component {
public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        // Logged before the hook runs, so callbacks that the hook sets off come after "Update" in
        // the list.
        Log("Update");
        if (onUpdate) onUpdate();
    }
    // A frame may hold no fixed step or several, so they are counted; logged, they would disturb
    // the exact lists compared below.
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Unfocus"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Unpause"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void Log(const std::string& what) { g_Calls.push_back(Name() + "." + what); }
    std::function<void()> onUpdate;
    int fixedSteps = 0;
};

class LifecycleTest : public WorldTest {
protected:
    void SetUp() override {
        // The base set-up goes first, so callbacks it may set off are cleared with the rest.
        WorldTest::SetUp();
        g_Calls.clear();
    }
};

}  // namespace

TEST_F(LifecycleTest, EnableRunsParentFirstAndDisableChildFirst) {
    GameObject* root = GameObject::Create("root");
    // Switched off before the probes are added, because AddComponent on an active object wakes the
    // component at once.
    root->SetActive(false);
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    root->AddComponent<Probe>();
    child->AddComponent<Probe>();
    EXPECT_TRUE(g_Calls.empty()) << "nothing wakes under an inactive parent";

    root->SetActive(true);
    // Awake and OnEnable run as a pair for one object before the walk goes down to its child.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    g_Calls.clear();
    root->SetActive(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"child.OnDisable", "root.OnDisable"}));
    g_Calls.clear();
    root->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"root.OnEnable", "child.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, StartPrecedesFirstUpdateAndDestroyWaitsForTheFrameEnd) {
    GameObject* a = GameObject::Create("a");
    Probe* p = a->AddComponent<Probe>();
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
    g_Calls.clear();
    // The hook destroys the object whose Update is calling it. The lambda lives inside that
    // component, so freeing it at once would pull the running code's captures away.
    p->onUpdate = [a] {
        GameObject::Destroy(a);
        EXPECT_FALSE(a->GetComponent<Probe>()->IsDestroyed()) << "destruction is deferred";
    };
    Frames(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Update", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("a"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAWalkJoinTheNextFrame) {
    GameObject* spawner = GameObject::Create("spawner");
    Probe* p = spawner->AddComponent<Probe>();
    Frames(1);
    g_Calls.clear();
    bool spawned = false;
    // The hook runs on every Update, so without the flag the second frame would spawn another
    // object and lengthen the list.
    p->onUpdate = [&spawned] {
        if (spawned) return;
        spawned = true;
        GameObject::Create("spawned")->AddComponent<Probe>();
    };
    Frames(1);
    // Waking happens inside AddComponent, but Start and Update wait, because the walk under way
    // does not pick up new objects.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"spawner.Update", "spawned.Awake", "spawned.OnEnable"}));
    g_Calls.clear();
    Frames(1);
    // Starts that are due run before the frame's updates, which puts spawned.Start ahead of
    // spawner.Update although the spawner is older.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"spawned.Start", "spawner.Update", "spawned.Update"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenFirst) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->GetTransform());
    root->AddComponent<Probe>();
    child->AddComponent<Probe>();
    g_Calls.clear();
    GameObject::DestroyImmediate(root);
    // Two passes over the tree, both child first: everything is disabled before anything receives
    // OnDestroy.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"child.OnDisable", "root.OnDisable", "child.OnDestroy", "root.OnDestroy"}));
    EXPECT_TRUE(World::Instance().Objects().empty());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrames) {
    GameObject* a = GameObject::Create("a");
    Probe* p = a->AddComponent<Probe>();
    // Disabled before the first frame, so Start never comes, while Awake and OnEnable have already
    // run in AddComponent.
    p->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowGameTimeExactly) {
    GameObject* a = GameObject::Create("a");
    Probe* p = a->AddComponent<Probe>();
    // 60 frames of 1/60 s are exactly one second: 50 steps of 0.02 s.
    Frames(60);
    EXPECT_EQ(p->fixedSteps, 50);
    // 30 frames of 1/30 s: another 50.
    Frames(30, kTicksPerSecond / 30);
    EXPECT_EQ(p->fixedSteps, 100);
    // A long stall is clamped, so catch-up stays bounded.
    Frames(1, kTicksPerSecond * 5);
    // Unclamped, 5 s would need 250 steps of 0.02 s; the frame counts as kMaxFrameTicks instead.
    EXPECT_EQ(p->fixedSteps, 100 + static_cast<int>(kMaxFrameTicks / kFixedStepTicks));
}

TEST_F(LifecycleTest, ApplicationHooksReachLiveComponents) {
    GameObject::Create("a")->AddComponent<Probe>();
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Probe>();
    // Deactivated before the clear, so its own OnDisable is dropped and the list shows just who
    // the hooks reach.
    off->SetActive(false);
    g_Calls.clear();
    World::Instance().ApplicationFocus(false);
    World::Instance().ApplicationPause(true);
    World::Instance().ApplicationQuit();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a.Unfocus", "a.Pause", "a.Quit"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    GameObject* keep = GameObject::Create("keep");
    GameObject* child = GameObject::Create("child", &keep->GetTransform());
    GameObject::Create("drop");
    // Survival goes by whole trees: "keep" stays although just its child was named, since a child
    // could not outlive its parent.
    World::Instance().DontDestroyOnLoad(child);  // marks its root
    World::Instance().LoadScene();
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
    EXPECT_EQ(GameObject::Find("drop"), nullptr);
}

TEST_F(LifecycleTest, MessagesArriveBetweenFramesOnActiveNamedObjects) {
    GameObject* a = GameObject::Create("Receiver");
    Probe* p = a->AddComponent<Probe>();
    std::vector<std::string> got;
    // The handler is bound to this object's address, so it has to live until the frame that
    // delivers the messages.
    struct Catcher {
        std::vector<std::string>* out;
        // A missing argument is distinct from empty text; the placeholder makes it visible in the
        // list.
        void On(const Component::MessageArg& s) { out->push_back(s.value_or("<null>")); }
    } catcher{&got};
    p->RegisterMessage("OnMusicListSuccess", Component::MessageHandler::Bind<&Catcher::On>(&catcher));
    World::Instance().SendMessage("Receiver", "OnMusicListSuccess", "[1,2]");
    World::Instance().SendMessage("Receiver", "OnMusicListSuccess", std::nullopt);
    EXPECT_TRUE(got.empty()) << "nothing is delivered inside the call";
    // Opened before the send and kept through the frame, so the complaint about the unknown
    // receiver is caught at either moment.
    LogCapture log;
    World::Instance().SendMessage("Nobody", "OnMusicListSuccess", "x");
    Frames(1);
    EXPECT_EQ(got, (std::vector<std::string>{"[1,2]", "<null>"}));
    EXPECT_TRUE(log.ContainsSubstring("Nobody"));
}

TEST(TransformTest, ReparentingKeepsTheWorldPoseByDefault) {
    Log::SetConsoleEnabled(false);
    World::Instance().Reset();
    GameObject* parent = GameObject::Create("p");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c");
    child->GetTransform().SetPosition({12, 4, 0});
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_NEAR(child->GetTransform().Position().x, 12.0f, 1e-5f);
    // The parent sits at x 10 with scale 2, so world (12, 4) becomes local ((12 - 10) / 2, 4 / 2)
    // = (1, 2).
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child->GetTransform().LocalPosition().y, 2.0f, 1e-5f);
    parent->GetTransform().SetLocalPosition({0, 0, 0});
    EXPECT_NEAR(child->GetTransform().Position().x, 2.0f, 1e-5f) << "a parent's move reaches its children";
    EXPECT_EQ(parent->GetTransform().Find("c"), &child->GetTransform());
    // Passing false keeps the local pose instead: local x 1 becomes world x 1, and the object
    // jumps from 2.
    child->GetTransform().SetParent(nullptr, false);
    EXPECT_NEAR(child->GetTransform().Position().x, 1.0f, 1e-5f);
    World::Instance().Reset();
}
