/*
 * Checks the manager that plays screen effects: fixed ones that sit in the scene and are switched
 * on where asked, and bursts of coins or diamonds that fly to a target. A template written as JSON
 * is built into a scene for each test, and one step then lets the manager fill its pools. A burst
 * takes copies from a pool, flies them under the effect space and hands them back, so the tests
 * follow it by counting the pool and watching the copies. Flight targets arrive through a
 * broadcast event.
 */
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "PresentationTestSupport.h"
#include "core/events/EventManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/scene/GameObject.h"
#include "scene/EffectsMgr.h"

using dravo::EffectsMgr;
using engine::GameObject;
using Type = dravo::GlobalEnum::EffectsType;

namespace {

// The manager's layout: a canvas per fixed effect and one for the flights, whose effect space is a
// hundred times the canvas's.
constexpr const char* kEffectsRoot = R"({
    "name": "Effects",
    "components": [{"type": "Canvas"},
                   {"type": "EffectsMgr", "FxDrawCard": "DrawCardLayer/DrawCard", "FxSongPackage": "Fx/SongPackage",
                    "FxRewardSong": "Fx/RewardSong", "m_GoldObj": "Gold", "m_DiamondObj": "Diamond",
                    "m_FlySpace": "FlyLayer/Space"}],
    "children": [
        {"name": "DrawCardLayer", "components": [{"type": "Canvas", "overrideSorting": true}], "children": [
            {"name": "DrawCard", "active": false, "children": [
                {"name": "Glow", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": true}]},
                {"name": "Bits", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": true}]}]}]},
        {"name": "Fx", "children": [
            {"name": "SongPackage", "active": false,
             "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
            {"name": "RewardSong", "active": false,
             "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]},
        {"name": "FlyLayer", "components": [{"type": "Canvas", "overrideSorting": true}], "children": [
            {"name": "Space", "transform": {"scale": [100, 100, 1]}}]},
        {"name": "Gold", "active": false, "components": [{"type": "Image", "color": "#FFFFFF"}]},
        {"name": "Diamond", "active": false, "components": [{"type": "Image", "color": "#FFFFFF"}]}
    ]})";

// The manager must come to life through the template alone, so the setup checks that the shared
// instance sits on the root just built and not on some other object.
class EffectsMgrTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        ASSERT_TRUE(engine::AssetLoader::Instance().RegisterTemplate("Effects", kEffectsRoot));
        root = engine::AssetLoader::Instance().LoadSync<engine::Template>("Effects")->Build(nullptr, "Effects");
        mgr = EffectsMgr::Instance();
        ASSERT_NE(mgr, nullptr);
        ASSERT_EQ(mgr->GetGameObject(), root);
        Steps(1);  // Start: the pools of coins and diamonds
    }
    // The flying copies out of the pool, in the order they were taken.
    std::vector<GameObject*> Flying(const std::string& name) const {
        std::vector<GameObject*> out;
        for (engine::Transform* t : mgr->FlySpace()->Children())
            if (t->GetGameObject()->Name() == name && t->GetGameObject()->ActiveSelf()) out.push_back(t->GetGameObject());
        return out;
    }
    static engine::Image* Sprite(GameObject* o) { return o->GetComponent<engine::Image>(); }
    // The coin and diamond templates hold no canvas of their own, so the order is read from the
    // canvas found for the object, which is the flight layer's.
    static int OrderOf(const GameObject* o) { return engine::Canvas::Find(o)->SortingOrder(); }
    GameObject* root = nullptr;
    EffectsMgr* mgr = nullptr;
};

}  // namespace

TEST_F(EffectsMgrTest, StartPoolsTenCoinsAndTenDiamondsUnderTheirTemplateNames) {
    // The pools are keyed by the names of the template objects, so renaming Gold or Diamond in the
    // layout also renames its pool.
    EXPECT_EQ(mgr->m_GoldName(), "Gold");
    EXPECT_EQ(mgr->m_DiamondName(), "Diamond");
    EXPECT_EQ(InPool("Gold"), 10u);
    EXPECT_EQ(InPool("Diamond"), 10u);
    EXPECT_EQ(mgr->FxDrawCardList.size(), 2u);
    // These are the targets a burst uses until the event supplies others.
    EXPECT_EQ(mgr->GoldTargetPso, glm::vec3(-4.337f, 8.122222f, 0.0f));
    EXPECT_EQ(mgr->DinmondTargetPso, glm::vec3(-1.44f, 8.125222f, 0.0f));
}

TEST_F(EffectsMgrTest, FiveDiamondsLeaveATenthApartArriveAfterASecondAndComeHomeAfterOneAndAFifth) {
    const glm::vec3 source{1, 2, 3};
    const glm::vec3 target{-2, 6, 0};
    // The coins get a different target from the diamonds, so a mix-up of the two would keep the
    // diamonds from arriving.
    dravo::EventManager::OnGoldAndDiamondPosNotity.BroadCastEvent(glm::vec3(9, 9, 9), target);
    ASSERT_EQ(mgr->DinmondTargetPso, target);
    mgr->PlayEffects(Type::Diamond, 12, source, false, 5);

    // The five are remembered here because the loop must still see them after they have become
    // inactive.
    const std::vector<GameObject*> items = Flying("Diamond");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(InPool("Diamond"), 5u);
    EXPECT_EQ(InPool("Gold"), 10u);
    // They start up to half a unit of the effect space from the source, drawn in the order asked.
    const glm::vec3 from = mgr->FlySpace()->InverseTransformPoint(source);
    for (GameObject* o : items) {
        const glm::vec3 p = o->GetTransform().LocalPosition();
        EXPECT_LE(std::abs(p.x - from.x), 0.5f);
        EXPECT_LE(std::abs(p.y - from.y), 0.5f);
        EXPECT_FLOAT_EQ(p.z, from.z);
        EXPECT_EQ(OrderOf(o), 12);
    }

    // Frame k ends 0.02 k s after the burst; item i starts at 0.1 i s (5 i frames).
    std::vector<int> started(5, -1), arrived(5, -1), home(5, -1);
    std::vector<bool> faded(5, false);
    // Ninety steps are 1.8 s. The last item starts at 0.4 s and is home 1.2 s later, at 1.6 s or
    // frame 80, so the loop sees it through.
    for (int k = 1; k <= 90; ++k) {
        Steps(1);
        for (size_t i = 0; i < 5; ++i) {
            GameObject* o = items[i];
            if (!o->ActiveSelf()) {
                // Only the first inactive frame counts as coming home. Colour and scale must be
                // restored by then, or the next burst would take a faded or enlarged copy from the
                // pool.
                if (home[i] < 0) {
                    home[i] = k;
                    EXPECT_EQ(Sprite(o)->GetColor(), engine::Color::White()) << i;
                    EXPECT_EQ(o->GetTransform().LocalScale(), glm::vec3(1.0f)) << i;
                }
                continue;
            }
            // A scale above 1 is the first visible sign that an item's flight has begun; until
            // then it waits at its starting scale.
            if (started[i] < 0 && o->GetTransform().LocalScale().x > 1.0f) started[i] = k;
            if (arrived[i] < 0 && glm::length(o->GetTransform().Position() - target) < 1e-3f) arrived[i] = k;
            const float a = Sprite(o)->GetColor().a;
            // An alpha strictly between the ends shows a gradual fade, where a sudden switch to
            // invisible would never be caught in between.
            if (a > 0.05f && a < 0.95f) faded[i] = true;
        }
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Item 3 starts at 0.3 s, after frame 15, so frame 16 is the first to show growth. It
        // arrives near frame 65 and is home near frame 75. The later two allow one frame of
        // rounding.
        EXPECT_EQ(started[i], 5 * i + 1) << "the scale-up begins with its flight";
        EXPECT_NEAR(arrived[i], 5 * i + 50, 1);
        EXPECT_NEAR(home[i], 5 * i + 60, 1);
        EXPECT_TRUE(faded[i]) << "fades out after arriving";
    }
    EXPECT_EQ(InPool("Diamond"), 10u);
}

TEST_F(EffectsMgrTest, ABurstLargerThanThePoolFliesWhatThereIs) {
    // Twelve are asked for with ten in the pool: all ten fly and no extra copies are made.
    mgr->PlayEffects(Type::Gold, 3, glm::vec3(0.0f), true, 12);
    EXPECT_EQ(Flying("Gold").size(), 10u);
    EXPECT_EQ(InPool("Gold"), 0u);
    // At the pace of the diamonds the tenth item would be home after 0.9 + 1.2 = 2.1 s, and 120
    // steps give 2.4 s.
    Steps(120);
    EXPECT_EQ(InPool("Gold"), 10u);
}

TEST_F(EffectsMgrTest, FixedEffectsPlayWhereAskedInTheirSortingOrderAndStop) {
    GameObject* drawCard = mgr->FxDrawCard;
    ASSERT_NE(drawCard, nullptr);
    mgr->PlayEffects(Type::DrawCard, 41, glm::vec3(2, 3, 0), true, 5);
    EXPECT_TRUE(drawCard->ActiveSelf());
    EXPECT_EQ(drawCard->GetTransform().Position(), glm::vec3(2, 3, 0));
    for (engine::ParticleSystem* ps : mgr->FxDrawCardList) {
        EXPECT_TRUE(ps->IsPlaying());
        // The order has to reach each particle renderer as well as the canvas checked below.
        EXPECT_EQ(ps->GetRenderer()->SortingOrder(), 41);
    }
    EXPECT_EQ(OrderOf(drawCard), 41) << "the canvas that draws it sorts as asked";
    Steps(30);
    engine::ParticleSystem* first = mgr->FxDrawCardList.front();
    // Without some time on the clock, the restart check that follows would pass even if nothing
    // had been restarted.
    ASSERT_GT(first->Time(), 0.3f);
    mgr->PlayEffects(Type::DrawCard, 42, glm::vec3(2, 3, 0), true, 5);
    EXPECT_LT(first->Time(), 0.01f) << "played again from the start";

    mgr->OnChangeFxPos(Type::DrawCard, glm::vec3(-1, 0, 0));
    EXPECT_EQ(drawCard->GetTransform().Position(), glm::vec3(-1, 0, 0));
    mgr->OnChangeFxPos(Type::Diamond, glm::vec3(5, 5, 5));  // not a fixed effect: nothing moves
    EXPECT_EQ(drawCard->GetTransform().Position(), glm::vec3(-1, 0, 0));
    mgr->StopEffects(Type::DrawCard);
    EXPECT_FALSE(drawCard->ActiveSelf());
    // Coins have no fixed object to switch off, so stopping them has to be a harmless call.
    mgr->StopEffects(Type::Gold);  // nothing to stop

    mgr->PlayEffects(Type::SongPackage, 7, glm::vec3(0, 1, 0), false, 5);
    EXPECT_TRUE(mgr->FxSongPackage->ActiveSelf());
    // Playing one fixed effect must not switch on its neighbour under the same parent.
    EXPECT_FALSE(mgr->FxRewardSong->ActiveSelf());
}

TEST_F(EffectsMgrTest, AClickEffectDoesNothing) {
    // The type is accepted but takes nothing from either pool and activates none of the fixed
    // effects.
    mgr->PlayEffects(Type::Click, 5, glm::vec3(1, 1, 1), false, 5);
    EXPECT_EQ(InPool("Gold"), 10u);
    EXPECT_EQ(InPool("Diamond"), 10u);
    EXPECT_FALSE(mgr->FxDrawCard->ActiveSelf());
    EXPECT_FALSE(mgr->FxSongPackage->ActiveSelf());
    EXPECT_FALSE(mgr->FxRewardSong->ActiveSelf());
}

TEST_F(EffectsMgrTest, TargetsFollowTheEventOnlyWhileEnabled) {
    dravo::EventManager::OnGoldAndDiamondPosNotity.BroadCastEvent(glm::vec3(1, 2, 3), glm::vec3(4, 5, 6));
    EXPECT_EQ(mgr->GoldTargetPso, glm::vec3(1, 2, 3));
    EXPECT_EQ(mgr->DinmondTargetPso, glm::vec3(4, 5, 6));
    mgr->SetEnabled(false);
    // The zeros differ from the stored targets, so a disabled manager that still listened would
    // show it.
    dravo::EventManager::OnGoldAndDiamondPosNotity.BroadCastEvent(glm::vec3(0.0f), glm::vec3(0.0f));
    EXPECT_EQ(mgr->GoldTargetPso, glm::vec3(1, 2, 3));
}
