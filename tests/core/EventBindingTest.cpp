// Both ways components hold their handlers: panels through UIFEventAutoRelease, scene components
// by adding when enabled and removing when disabled; and the catalogue of EventManager.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "TestSupport.h"
#include "core/events/BindableProperty.h"
#include "core/events/EventManager.h"
#include "core/events/UIFEventAutoRelease.h"
#include "engine/scene/GameObject.h"

using dravo::EventManager;
using dravo::IRelease;
using dravo::IReleasePtr;
using dravo::UIFEventAutoRelease;
using engine::Action;

namespace {

// A panel controller that subscribes each time it opens (becomes enabled).
class TestPanelCtrl : public UIFEventAutoRelease {
public:
    int levels = 0;
    int lastLevel = -1;
    int ends = 0;
    // Runs on each opening and adds two more handles to the list kept by the base class, one per
    // event; closing the panel releases them, so there is no OnDisable here.
    void OnEnable() override {
        AutoRelease(EventManager::OnChangeLevel.Subscribe(Action<int>::Bind<&TestPanelCtrl::OnChangeLevel>(this)));
        AutoRelease(EventManager::OnEndGame.Subscribe(Action<>::Bind<&TestPanelCtrl::OnEndGame>(this)));
    }
    void OnChangeLevel(int id) {
        ++levels;
        lastLevel = id;
    }
    void OnEndGame() { ++ends; }
};

// A scene component that adds on enable and removes on disable, building a new value each time.
class TestSceneListener : public engine::Component {
public:
    int heard = 0;
    // A second call without a disable in between registers twice, since nothing here checks for an
    // earlier registration.
    void OnEnable() override { EventManager::OnChangeColor.AddEventHandler(Action<>::Bind<&TestSceneListener::OnChangeColor>(this)); }
    // Works with a freshly built Action because handlers compare equal by object and method, not
    // by the identity of the value that was added.
    void OnDisable() override { EventManager::OnChangeColor.RemoveEventHandler(Action<>::Bind<&TestSceneListener::OnChangeColor>(this)); }
    void OnChangeColor() { ++heard; }
};

// Writes its name to a journal when released.
struct OrderedRelease : IRelease {
    std::string name;
    // Not owned: the vector has to outlive every Release call.
    std::vector<std::string>* journal;
    OrderedRelease(std::string n, std::vector<std::string>* j) : name(std::move(n)), journal(j) {}
    void Release() override { journal->push_back(name); }
};

class EventBindingTest : public WorldTest {};

}  // namespace

// Each opening must subscribe afresh and each closing must leave no handler behind, or a reopened
// panel would count one broadcast twice.
TEST_F(EventBindingTest, PanelOpenedAndClosedTwiceReleasesEverything) {
    engine::GameObject* go = engine::GameObject::Create("TestPanel");
    auto* ctrl = go->AddComponent<TestPanelCtrl>();
    // Adding the component to an active object has already run OnEnable, so the panel hears this
    // without an explicit opening.
    EventManager::OnChangeLevel.BroadCastEvent(5);
    EXPECT_EQ(ctrl->levels, 1);

    go->SetActive(false);  // first close
    EventManager::OnChangeLevel.BroadCastEvent(6);
    EXPECT_EQ(ctrl->levels, 1);
    EXPECT_EQ(EventManager::OnChangeLevel.HandlerCount(), 0u);

    go->SetActive(true);  // second opening hears once, not twice
    EventManager::OnChangeLevel.BroadCastEvent(7);
    EventManager::OnEndGame.BroadCastEvent();
    EXPECT_EQ(ctrl->levels, 2);
    EXPECT_EQ(ctrl->lastLevel, 7);
    EXPECT_EQ(ctrl->ends, 1);

    go->SetActive(false);  // second close: the handles of both openings, without error
    // Two handles for each of two openings. The list is not emptied by a close, so the second
    // close releases the first opening's handles again, which must do nothing.
    EXPECT_EQ(ctrl->ReleaseIDList().size(), 4u);
    EXPECT_EQ(EventManager::OnChangeLevel.HandlerCount(), 0u);
    EXPECT_EQ(EventManager::OnEndGame.HandlerCount(), 0u);
    EventManager::OnChangeLevel.BroadCastEvent(8);
    EXPECT_EQ(ctrl->levels, 2);
}

TEST_F(EventBindingTest, ReleasesInTheOrderAdded) {
    std::vector<std::string> journal;
    auto* ctrl = engine::GameObject::Create("Panel")->AddComponent<UIFEventAutoRelease>();
    for (const char* n : {"first", "second", "third"}) ctrl->AutoRelease(std::make_shared<OrderedRelease>(n, &journal));
    // A null handle must be accepted here and passed over when the panel closes, leaving three
    // names in the journal.
    ctrl->AutoRelease(nullptr);
    ctrl->GetGameObject()->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(EventBindingTest, SceneComponentHearsOnlyWhileEnabled) {
    auto* listener = engine::GameObject::Create("Scene")->AddComponent<TestSceneListener>();
    EventManager::OnChangeColor.BroadCastEvent();
    listener->SetEnabled(false);
    EventManager::OnChangeColor.BroadCastEvent();
    listener->SetEnabled(true);
    EventManager::OnChangeColor.BroadCastEvent();
    EXPECT_EQ(listener->heard, 2);

    // Enabled twice over (as when created and enabled both register): heard twice, one removal clears.
    listener->OnEnable();
    // Two equal registrations are in place, so this single broadcast takes heard from 2 to 4.
    EventManager::OnChangeColor.BroadCastEvent();
    EXPECT_EQ(listener->heard, 4);
    // OnDisable runs one removal, which takes out both equal handlers; a removal of just one would
    // leave a count of 1.
    listener->SetEnabled(false);
    EXPECT_EQ(EventManager::OnChangeColor.HandlerCount(), 0u);
}

TEST_F(EventBindingTest, ResetAllEmptiesTheWholeCatalogue) {
    // One handler on every event whose payload types are complete here.
    std::apply(
        [](auto&... event) {
            // The generic lambda deduces each event's own type, so its Handler can be built
            // without naming the payloads.
            auto add = [](auto& e) {
                using E = std::remove_reference_t<decltype(e)>;
                // A by-value handler parameter needs a complete type, so the AudioFile event gets
                // no handler; it is also the 1 subtracted from the tuple size below.
                if constexpr (!std::is_same_v<E, dravo::FEvent<dravo::AudioFile>>)
                    e.AddEventHandler(E::Handler::FromLambda([](auto...) {}));
            };
            (add(event), ...);
        },
        EventManager::All());
    EXPECT_EQ(EventManager::TotalHandlerCount(), std::tuple_size_v<decltype(EventManager::All())> - 1);
    EventManager::ResetAll();
    EXPECT_EQ(EventManager::TotalHandlerCount(), 0u);
}

TEST_F(EventBindingTest, CatalogueEventsCarryTheirPayloads) {
    glm::vec3 gold{}, diamond{};
    EventManager::OnGoldAndDiamondPosNotity.AddEventHandler(Action<glm::vec3, glm::vec3>::FromLambda([&](glm::vec3 g, glm::vec3 d) {
        gold = g;
        diamond = d;
    }));
    // The two positions have the same type, so distinct values are needed to show they are not
    // swapped.
    EventManager::OnGoldAndDiamondPosNotity.BroadCastEvent({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(gold, glm::vec3(1, 2, 3));
    EXPECT_EQ(diamond, glm::vec3(4, 5, 6));

    int points = 0;
    EventManager::OnUpdatesScore.AddEventHandler(
        Action<dravo::GlobalEnum::ScoreState>::FromLambda([&](dravo::GlobalEnum::ScoreState s) { points += dravo::ScorePoints(s); }));
    // The raw 50 scores as Great would, so the sum is 50 + 0 + 100 = 150.
    EventManager::OnUpdatesScore.BroadCastEvent(static_cast<dravo::GlobalEnum::ScoreState>(50));
    EventManager::OnUpdatesScore.BroadCastEvent(dravo::GlobalEnum::ScoreState::Miss);
    EventManager::OnUpdatesScore.BroadCastEvent(dravo::GlobalEnum::ScoreState::Perfect);
    EXPECT_EQ(points, 150);
}

TEST(BindablePropertyTest, OnlyARealChangeCallsTheHandler) {
    dravo::BindableProperty<int> prop(3);
    std::vector<int> seen;
    prop.Value(4);  // no handler yet: stored, nobody called
    EXPECT_EQ(prop.Value(), 4);
    prop.OnValueChanged = Action<int>::FromLambda([&](int v) { seen.push_back(v); });
    // Equal to the stored 4, so the handler just attached stays uncalled.
    prop.Value(4);
    EXPECT_TRUE(seen.empty());
    prop.Value(9);
    prop.Value(9);
    prop.Value(4);
    // Of the three writes 9, 9, 4 the repeated 9 is dropped; going back to 4 counts as a change,
    // since just the current value is compared.
    EXPECT_EQ(seen, (std::vector<int>{9, 4}));

    dravo::BindableProperty<std::string> text;
    int calls = 0;
    text.OnValueChanged = Action<std::string>::FromLambda([&](std::string v) {
        ++calls;
        // A handler may read the property instead of its argument, which requires the store to
        // come first.
        EXPECT_EQ(text.Value(), v) << "stored before the handler runs";
    });
    text.Value("");
    text.Value("a");
    EXPECT_EQ(calls, 1);
}
