/*
 * Checks the pickups of the road, a diamond and the "Best" marker, and the road lights set up by
 * PropCtrl, with real pools and simulated time. PropTest fills the pools and the prop table, its
 * Diamond helper takes a diamond out and sets it up, and the tests move the actor or call the
 * pickup directly, then compare pool counts, money and timer tasks. PropCtrlTest builds on it with
 * a theme of three lights and counts completions. Steps are 0.02 s long, and an object must come
 * back to its pool exactly once, which the pool counts show.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "PlatformTestSupport.h"
#include "audio/EffectsAudioMgr.h"
#include "core/TimeMgr.h"
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/DiamondsEntity.h"
#include "game/PropCtrl.h"
#include "game/StarEntity.h"
#include "game/TextEntity.h"
#include "scene/RoadLightEntity.h"
#include "ui/UIComponentTypes.h"

using dravo::DiamondsEntity;
using dravo::TableRef;

namespace {

class PropTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dravo::RegisterUIComponentTypes();
        ASSERT_NE(dravo::TimeMgr::Instance(), nullptr);
        auto props = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("Prop");
        ASSERT_TRUE(props);
        // The prop table has to be loaded before a diamond is made, because Diamond looks its
        // record up there by default.
        Data().OnInitPropTable(props->Text());
        // The pool sizes are the full counts the tests compare with: 6 diamonds and 2 line
        // effects.
        ASSERT_TRUE(Pool("30001", "30001", 6));
        ASSERT_TRUE(Pool("FX_Line", "FX_Line", 2));
        actor.position = {100.0f, 0.0f, 0.0f};  // out of reach unless a test brings it in
    }
    static const dravo::PropTable* Prop(int id) { return Data().GetPropTable(id); }
    // A diamond from its pool at a world position, then set up (as the track does).
    DiamondsEntity* Diamond(const glm::vec3& at, TableRef row) {
        engine::GameObject* obj = dravo::ObjectPool::Instance()->GetObjectFromPool("30001");
        if (!obj) return nullptr;
        // The position is set before OnInit, so the diamond already stands in its place when its
        // timers start.
        obj->GetTransform().SetPosition(at);
        auto* d = obj->GetComponent<DiamondsEntity>();
        if (d) d->OnInit(row);
        return d;
    }
    DiamondsEntity* Diamond(const glm::vec3& at) { return Diamond(at, TableRef(Prop(30001))); }
    static bool Spinning(DiamondsEntity* d) {
        // An action made from the same method and object matches the one the diamond registered,
        // so this finds the spin of this diamond and not that of another.
        return dravo::TimeMgr::Instance()->ContainsTask(engine::MakeAction<&DiamondsEntity::Rotate>(d));
    }
    // The pool objects of name that are out (active), in pool order.
    static std::vector<engine::GameObject*> Out(const std::string& name) {
        std::vector<engine::GameObject*> out;
        // Goes through the pool's own children only, so an object moved under another parent is
        // not listed.
        for (engine::Transform* t : dravo::ObjectPool::Instance()->GetTransform().Children())
            if (t->GetGameObject()->Name() == name && t->GetGameObject()->ActiveSelf()) out.push_back(t->GetGameObject());
        return out;
    }
};

}  // namespace

TEST_F(PropTest, TheActorCollectsADiamondWithinReachOnly) {
    struct Case {
        // Distance of the actor from the diamond. The reach is 0.5 in a straight line with the
        // edge included. The diagonal of 0.51 is about 0.29 on each axis and would pass a check
        // made axis by axis.
        glm::vec3 offset;
        bool collected;
    };
    const glm::vec3 at{2.0f, 0.4f, -0.3f};
    const Case cases[] = {
        {{0.5f, 0.0f, 0.0f}, true},
        {{0.0f, 0.0f, -0.51f}, false},
        {glm::normalize(glm::vec3(1, 1, 1)) * 0.49f, true},
        {glm::normalize(glm::vec3(1, -1, 1)) * 0.51f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << glm::length(c.offset));
        // The counter runs on through the cases, so each one is measured against its own start.
        int before = Data().AddDiamondNum();
        actor.position = at + c.offset;
        DiamondsEntity* d = Diamond(at);
        ASSERT_NE(d, nullptr);
        Steps(2);
        EXPECT_EQ(!d->GetGameObject()->ActiveSelf(), c.collected);
        EXPECT_EQ(Data().AddDiamondNum(), before + (c.collected ? 1 : 0));
        // A diamond left lying goes back by hand, so that the pool can be full again at the end of
        // the test.
        if (!c.collected) d->DestroyObj();
    }
    // A diamond out of reach is collected on the step the actor arrives.
    actor.position = {100, 0, 0};
    DiamondsEntity* d = Diamond(at);
    Steps(3);
    EXPECT_TRUE(d->GetGameObject()->ActiveSelf());
    actor.position = at + glm::vec3(0.0f, 0.45f, 0.0f);
    Steps(1);
    EXPECT_FALSE(d->GetGameObject()->ActiveSelf());
    EXPECT_EQ(InPool("30001"), 6u);
}

TEST_F(PropTest, ADiamondPaysTheConfiguredAmountDoubledByTheSkinsWholeHundreds) {
    struct Case {
        int config, skin;
        bool selected;
        // The configured amount times one plus the skin's whole hundreds: 2 with a skin of 199
        // gives 2 * (1 + 1) = 4, and 200 gives 2 * 3 = 6. Without a selected skin the plain amount
        // is paid.
        int paid;
    };
    const Case cases[] = {
        {2, 50, true, 2}, {2, 100, true, 4}, {2, 199, true, 4}, {2, 200, true, 6}, {5, 0, true, 5}, {2, 100, false, 2},
    };
    auto* player = dravo::PlayerDataMgr::Instance();
    auto* skins = dravo::ActorDataMgr::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "config " << c.config << " skin " << c.skin << " selected " << c.selected);
        Data().OnGetGameConfigTable(R"({"default_scene": 50001, "diamond_bonus": )" + std::to_string(c.config) + "}");
        ASSERT_TRUE(skins->ReadActorTable(R"([{"id": 10001, "diamond_bonus": )" + std::to_string(c.skin) + "}]"));
        if (c.selected) skins->OnChangeCurSelectedActor(10001);
        ASSERT_EQ(skins->CurSelectedActorTable() != nullptr, c.selected);
        int before = player->Diamond();
        // Called directly, so neither the actor's distance nor a time step plays a part in the
        // amount.
        Diamond({3, 0, 0})->AddDimond();
        EXPECT_EQ(player->Diamond() - before, c.paid);
    }
    // The factor would be 6 here, far beyond the range of int32, and the result has to stop at the
    // top instead of wrapping to a negative payment.
    EXPECT_EQ(DiamondsEntity::DiamondReward(INT32_MAX, 500), INT32_MAX) << "a huge bonus saturates";
}

TEST_F(PropTest, CollectingADiamondSoundsCountsReturnsItAndShowsTheLineForOneSecond) {
    auto clip = [](const std::string& name) {
        return std::make_shared<engine::AudioClip>(name, 1000, 1, std::vector<float>(2000, 0.2f));
    };
    auto* audio = dravo::EffectsAudioMgr::Instance();
    // The clip is registered beforehand under the name the pickup plays, otherwise there would be
    // no sound to count.
    audio->PreAudioClipToMgr(clip("sound2"));
    Data().OnGetGameConfigTable(R"({"default_scene": 50001, "diamond_bonus": 3})");
    // Holds the balance before the first pickup; the difference is taken after all four.
    const int paid = dravo::PlayerDataMgr::Instance()->Diamond();
    const glm::vec3 at{1.5f, 0.7f, 0.25f};
    DiamondsEntity* d = Diamond(at);
    int count = Data().AddDiamondNum();
    d->AddDimond();
    EXPECT_EQ(audio->PlayingCount(), 1u);
    EXPECT_EQ(Data().AddDiamondNum(), count + 1);
    EXPECT_FALSE(d->GetGameObject()->ActiveSelf());
    EXPECT_EQ(InPool("30001"), 6u);
    std::vector<engine::GameObject*> line = Out("FX_Line");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(glm::distance(line[0]->GetTransform().Position(), at), 0.0f, 1e-5f);
    // 49 steps are 0.98 s, and the next one reaches the full second at which the line goes back.
    Steps(49);
    EXPECT_EQ(InPool("FX_Line"), 1u) << "still out just before 1 s";
    Steps(1);
    EXPECT_EQ(InPool("FX_Line"), 2u);

    // Two at once take two lines, each going back on its own; with the pool empty the pickup still pays.
    Diamond(at)->AddDimond();
    // Half a second sets the first line apart from the next, so their returns can be told from
    // each other.
    Steps(25);
    Diamond(at)->AddDimond();
    // The second line went to the pickup before, so this one finds the pool empty. It still counts
    // and pays: four pickups at 3 make 12.
    Diamond(at)->AddDimond();
    EXPECT_EQ(InPool("FX_Line"), 0u);
    EXPECT_EQ(Data().AddDiamondNum(), count + 4);
    EXPECT_EQ(dravo::PlayerDataMgr::Instance()->Diamond() - paid, 4 * 3);
    // The first line is now 1 s old and goes back, while the other is at half its time and needs
    // 25 steps more.
    Steps(25);
    EXPECT_EQ(InPool("FX_Line"), 1u);
    Steps(25);
    EXPECT_EQ(InPool("FX_Line"), 2u);
}

TEST_F(PropTest, TheSpinRunsOnlyWhileTheDiamondIsOutOfThePool) {
    DiamondsEntity* d = Diamond({2, 0, 0});
    ASSERT_TRUE(Spinning(d));
    Steps(1);
    glm::quat before = d->GetTransform().Rotation();
    Steps(1);
    // Multiplying by the inverse of the earlier rotation leaves the turn of this single step in
    // world space: 30 degrees a second over 0.02 s is 0.6 degrees.
    glm::quat turn = d->GetTransform().Rotation() * glm::inverse(before);
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 30.0f * 0.02f, 1e-3f);
    glm::vec3 axis = glm::axis(turn);
    // Only the line of the axis is checked, not its sign, so the direction of the spin is left
    // open.
    EXPECT_NEAR(std::fabs(axis.y), 1.0f, 1e-4f) << "about the world up axis";

    // Set up again without a trip to the pool: still one spin.
    d->OnInit(TableRef(Prop(30001)));
    size_t tasks = dravo::TimeMgr::Instance()->Tasks()->size();
    d->OnInit(TableRef(Prop(30001)));
    // A second task for the same diamond would double its speed, and a single removal might leave
    // one running.
    EXPECT_EQ(dravo::TimeMgr::Instance()->Tasks()->size(), tasks);

    d->DestroyObj();
    EXPECT_FALSE(Spinning(d));
    glm::quat pooled = d->GetTransform().Rotation();
    Steps(3);
    EXPECT_EQ(d->GetTransform().Rotation(), pooled);

    // Taken away with the platform it stands on, it stops as well.
    engine::GameObject* platform = engine::GameObject::Create("Carrier");
    DiamondsEntity* carried = Diamond({4, 0, 0});
    carried->GetTransform().SetParent(&platform->GetTransform());
    // The diamond is switched off through its parent and never goes through DestroyObj, so the
    // spin has to stop on being disabled too.
    platform->SetActive(false);
    EXPECT_FALSE(Spinning(carried));
}

TEST_F(PropTest, OnlyADiamondRecordSpinsAndAMissingRecordIsLogged) {
    struct Case {
        const char* what;
        TableRef row;
        bool spins, logged;
    };
    // Stands for a record of the wrong table. It is not null, so the diamond has to find out by
    // its type and must treat it like a missing one.
    dravo::NoteTable notRow;
    const Case cases[] = {
        {"diamond record", TableRef(Prop(30001)), true, false},
        {"star record", TableRef(Prop(30002)), false, false},
        {"road light record", TableRef(Prop(30101)), false, false},
        {"no record", TableRef(), false, true},
        {"a row of another table", TableRef(&notRow), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        DiamondsEntity* d = Diamond({50, 0, 0}, c.row);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Spinning(d), c.spins);
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "表数据为null"), c.logged);
        // A star or road light record is a valid prop record and is kept, though it does not spin;
        // only a missing or foreign one leaves the pointer null.
        EXPECT_EQ(d->mPropTable != nullptr, !c.logged);
        d->DestroyObj();
    }
}

TEST_F(PropTest, TheMarkerStandsOnItsPlatformAndGoesBackWhenTheActorReachesIt) {
    ASSERT_TRUE(Pool("Text", "Text", 2));
    engine::GameObject* platform = engine::GameObject::Create("Platform");
    platform->GetTransform().SetPosition({3.0f, 0.0f, 0.5f});
    engine::GameObject* marker = dravo::ObjectPool::Instance()->GetObjectFromPool("Text");
    // With false the marker keeps its local values under the new parent, and OnInit then sets its
    // place on the platform.
    marker->GetTransform().SetParent(&platform->GetTransform(), false);
    auto* text = marker->GetComponent<dravo::TextEntity>();
    ASSERT_NE(text, nullptr);
    text->OnInit({});
    EXPECT_EQ(marker->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.35f, 0.0f));
    const glm::quat yaw90 = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    // A quaternion and its negative describe the same rotation, so the dot product may come out as
    // 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(marker->GetTransform().LocalRotation(), yaw90)), 1.0f, 1e-5f);

    const glm::vec3 spot = marker->GetTransform().Position();
    // Just past the reach of 0.5, so the marker has to stay; the exact 0.5 further down counts as
    // reached.
    actor.position = spot + glm::vec3(0.0f, 0.0f, 0.51f);
    Steps(3);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(InPool("Text"), 1u);
    actor.position = spot + glm::vec3(-0.5f, 0.0f, 0.0f);
    Steps(1);
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(InPool("Text"), 2u);
    // The check has to end with the return, or the pooled marker would go on watching the actor
    // and could be returned again.
    EXPECT_FALSE(dravo::TimeMgr::Instance()->ContainsTask(engine::MakeAction<&dravo::TextEntity::OnCheckActor>(text)));
}

TEST_F(PropTest, AMarkerThatWentBackByItselfIsNotReturnedAgainWithItsPlatform) {
    ASSERT_TRUE(Pool("Text", "Text", 2));
    auto* player = dravo::PlayerDataMgr::Instance();
    // The 41 in the saved record is the id of the note made below, and that note comes out
    // carrying a marker.
    player->AddMusicData(7001, 1, 0, 0, 41, 0, 1, 0, 0);
    player->OnChangeCurMusicId(7001);
    dravo::NoteEntity* note = Make("ShortNote", Record(41, 0, 1000));
    ASSERT_NE(note->m_TextEntity, nullptr);
    ASSERT_NE(note->m_TextEntity->GetComponent<dravo::TextEntity>(), nullptr);
    EXPECT_NEAR(note->m_TextEntity->GetTransform().LocalPosition().y, 0.35f, 1e-6f);
    actor.position = note->m_TextEntity->GetTransform().Position();
    Steps(1);
    EXPECT_EQ(InPool("Text"), 2u);
    // The marker is back in the pool already. If the note handed it over again, the pool would
    // list it twice and could later give the same object to two platforms.
    note->DestroyObj();
    EXPECT_EQ(InPool("Text"), 2u);
    EXPECT_EQ(dravo::ObjectPool::Instance()->Pools().at("Text").size(), 2u);
}

TEST_F(PropTest, PickupTemplatesCarryTheirComponentsAndLooks) {
    engine::GameObject* diamond = Load("30001");
    ASSERT_NE(diamond, nullptr);
    EXPECT_NE(diamond->GetComponent<DiamondsEntity>(), nullptr);
    engine::GameObject* star = Load("30002");
    ASSERT_NE(star, nullptr);
    EXPECT_NE(star->GetComponent<dravo::StarEntity>(), nullptr);
    for (engine::GameObject* prop : {diamond, star}) {
        std::vector<engine::MeshRenderer*> renderers;
        prop->GetComponentsInChildren(renderers, true);
        ASSERT_FALSE(renderers.empty()) << prop->Name();
        for (engine::MeshRenderer* r : renderers) {
            ASSERT_NE(r->RenderMesh(), nullptr) << prop->Name();
            EXPECT_NE(r->SharedMaterial(), nullptr) << prop->Name();
            // Small enough to sit inside the actor's reach.
            EXPECT_LT(glm::length(r->GetBounds().Size()), 1.0f) << prop->Name();
        }
    }
    engine::GameObject* marker = Load("Text");
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(marker->GetComponent<dravo::TextEntity>(), nullptr);
    auto* label = marker->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Best");
    auto* canvas = marker->GetComponentInChildren<engine::Canvas>(true);
    ASSERT_NE(canvas, nullptr);
    // A world space canvas makes the label part of the scene, so it moves along with its platform.
    EXPECT_EQ(canvas->Mode(), engine::Canvas::RenderMode::WorldSpace);
}

namespace {

class PropCtrlTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        // One light more than the theme uses, so a light that is not returned shows up in the pool
        // count.
        ASSERT_TRUE(Pool("30003", "30003", 4));
        ctrl = engine::GameObject::Create("PropCtrl")->AddComponent<dravo::PropCtrl>();
        theme.id = 59101;
        theme.road_light_id = {30101, 30102, 30103};
    }
    // Builds a callback that counts instead of setting a flag, so a second completion would be
    // noticed.
    engine::Action<> Count() {
        return engine::Action<>::FromLambda([this] { ++completed; });
    }
    // Long enough for every road light's two materials to arrive.
    static void Settle() { Steps(10); }
    dravo::PropCtrl* ctrl = nullptr;
    dravo::GameResTable theme;
    int completed = 0;
};

}  // namespace

TEST_F(PropCtrlTest, RoadLightsAreSetUpInOrderAndCompleteOnceAfterTheLast) {
    ctrl->OnInit(TableRef(&theme), Count());
    // OnInit returns before the lights are ready. The completion has to wait for the last light's
    // materials.
    EXPECT_EQ(completed, 0) << "the materials are still on their way";
    ASSERT_EQ(ctrl->m_EntityList.size(), 3u);
    EXPECT_EQ(InPool("30003"), 1u);
    Settle();
    EXPECT_EQ(completed, 1);
    for (size_t i = 0; i < 3; ++i) {
        dravo::RoadLightEntity* light = ctrl->m_EntityList[i];
        // The list follows the order of the theme's ids; the colour index later picks a light by
        // this position.
        EXPECT_EQ(light->m_PropTable.id, theme.road_light_id[i]);
        EXPECT_EQ(light->GetTransform().GetParent(), &ctrl->GetTransform());
        ASSERT_NE(light->m_Mesh, nullptr);
        ASSERT_NE(light->m_Mesh->SharedMaterial(), nullptr);
        EXPECT_EQ(light->m_Mesh->SharedMaterial()->Name(), light->m_PropTable.matNames[0]);
    }
    // More time must not bring a second completion.
    Settle();
    EXPECT_EQ(completed, 1);

    ctrl->OnDestroyObj();
    EXPECT_TRUE(ctrl->m_EntityList.empty());
    EXPECT_EQ(InPool("30003"), 4u);
}

TEST_F(PropCtrlTest, AWrongTableStopsTheLoadAndATornDownLoadNeverCompletes) {
    engine::LogCapture log;
    dravo::NoteTable look;
    ctrl->OnInit(TableRef(&look), Count());
    ctrl->OnInit(TableRef(), Count());
    Settle();
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "创建跳台时，资源管理表转换出错，请检查逻辑是否正确。"));
    // Neither a foreign table nor a missing one may take a light from the pool.
    EXPECT_EQ(InPool("30003"), 4u);

    ctrl->OnInit(TableRef(&theme), Count());
    // Torn down before a step has passed, while the materials are still loading. Their late
    // arrival must not complete a run that is gone.
    ctrl->OnDestroyObj();
    Settle();
    EXPECT_EQ(completed, 0) << "the run was torn down before its lights were ready";
    EXPECT_EQ(InPool("30003"), 4u);
}

TEST_F(PropCtrlTest, AThemeWithoutRoadLightsOrShortOfThemStillCompletes) {
    theme.road_light_id.clear();
    ctrl->OnInit(TableRef(&theme), Count());
    // With no light to load, the completion comes inside OnInit itself, without a single step.
    EXPECT_EQ(completed, 1) << "nothing to wait for";
    ctrl->OnDestroyObj();

    engine::LogCapture log;
    // The pool holds 4, so the fifth id, 30202, gets no light. It is logged and left out of the
    // count, otherwise the completion would wait for it forever.
    theme.road_light_id = {30101, 30102, 30103, 30201, 30202};  // one more than the pool holds
    ctrl->OnInit(TableRef(&theme), Count());
    Settle();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(ctrl->m_EntityList.size(), 4u);
    EXPECT_TRUE(log.ContainsSubstring("road light 30202"));
}

TEST_F(PropCtrlTest, AColourChangeSweepsTheLightAtTheColourIndex) {
    struct Case {
        size_t lights;
        int index;
        int swept;  // -1: none
    };
    // An index at or past the number of lights sweeps none: index 2 works with three lights but
    // not with two.
    const Case cases[] = {{3, 0, 0}, {3, 2, 2}, {3, 3, -1}, {2, 2, -1}, {2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lights << " lights, index " << c.index);
        const std::vector<int32_t> all{30101, 30102, 30103};
        theme.road_light_id.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.lights));
        // An empty action is allowed as well; the lights are set up the same way with nobody to
        // tell.
        ctrl->OnInit(TableRef(&theme), {});
        Settle();
        // The event carries no index, so the new one has to be stored before it is sent.
        Data().SetColorIndex(c.index);
        dravo::EventManager::OnChangeColor.BroadCastEvent();
        for (size_t i = 0; i < ctrl->m_EntityList.size(); ++i)
            EXPECT_EQ(ctrl->m_EntityList[i]->IsSweeping(), static_cast<int>(i) == c.swept) << i;
        // Gives the lights back before the next case. The pool of 4 could not serve two sets of
        // three.
        ctrl->OnDestroyObj();
    }
    // Disabled, it hears no colour change.
    ctrl->OnInit(TableRef(&theme), {});
    Settle();
    ctrl->GetGameObject()->SetActive(false);
    // Index 0 would sweep the first light if the handler were still attached, so the check below
    // can only pass because the object is disabled.
    Data().SetColorIndex(0);
    dravo::EventManager::OnChangeColor.BroadCastEvent();
    EXPECT_FALSE(ctrl->m_EntityList[0]->IsSweeping());
}
