/*
 * Places a scene from a table row with three colour sets, then moves time on and raises colour,
 * feedback and retry events to check what fog, sky, backdrops, meshes and sprites show. The first
 * placement and a retry apply the current set at once, while a colour change fades to it. The
 * current index lives in the shared game data and the events carry none, so a test sets the index
 * before it places a scene or raises a retry. Waits are chosen around the 0.6 s fade and the
 * sprites' fade of twice that length.
 */
#include <string>

#include "SceneTestSupport.h"
#include "core/ResourcesLoader.h"
#include "core/events/EventManager.h"
#include "engine/tween/Tweens.h"

using namespace dravo;
using engine::Color;
using engine::RenderSettings;

namespace {

// Adds the test assets to the scene fixture, and helpers that read a scene's look back from its
// renderers and the global render settings.
class MoonSenceEntityTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        RegisterTestAssets();
    }
    // Finds a child by name and gives its renderer, or null when there is no such child or it has
    // no renderer.
    engine::Renderer* Child(MoonSenceEntity* e, const std::string& name) {
        auto* t = e->GetTransform().Find(name);
        return t ? t->GetGameObject()->GetComponent<engine::Renderer>() : nullptr;
    }
    // Everything the colour set of index i puts on the scene, read back from what draws it.
    void ExpectShowsSet(MoonSenceEntity* e, const SceneResTable& row, int i, bool spritesToo = true) {
        SCOPED_TRACE("colour set " + std::to_string(i));
        const auto& s = row.renderSettings[i];
        EXPECT_COLOR_NEAR(RenderSettings::FogColor(), Rgba(s.fogColor));
        EXPECT_FLOAT_EQ(RenderSettings::FogStartDistance(), s.fogStartDistance);
        EXPECT_FLOAT_EQ(RenderSettings::FogEndDistance(), s.fogEndDistance);
        EXPECT_FLOAT_EQ(RenderSettings::HaloStrength(), s.haloStrength);
        EXPECT_COLOR_NEAR(SkyTint(), Rgba(s.skyBoxColor));
        // A failed ASSERT leaves this helper only. The calling test goes on, with the failure
        // recorded.
        ASSERT_EQ(e->m_BackDropMesh_Front->MaterialCount(), 1);
        EXPECT_EQ(e->m_BackDropMesh_Front->SharedMaterial()->Name(), "BD_" + std::to_string(i));
        EXPECT_FALSE(e->m_BackDropMesh_Back->GetGameObject()->ActiveSelf());
        // The road's one flat list holds two colours: _Color starts at entry 0 and _SnowColor at
        // entry 4.
        EXPECT_COLOR_NEAR(SlotColor(*e->m_RoadMesh, "_Color"), Rgba(s.changeList[2].colorList, 0));
        EXPECT_COLOR_NEAR(SlotColor(*e->m_RoadMesh, "_SnowColor"), Rgba(s.changeList[2].colorList, 4));
        auto* building = Child(e, "Building_A");
        EXPECT_COLOR_NEAR(SlotColor(*building, "_Color"), Rgba(s.changeList[3].colorList, 0));
        auto* tower = Child(e, "Tower");
        // The green channel tells the sets apart: 0 for set 0, 0.1 for set 1 and 0.2 for set 2.
        EXPECT_COLOR_NEAR(SlotColor(*tower, "_EmissionColor"), (Color{1.0f, 0.1f * i, 0.0f, 1.0f}));
        if (spritesToo) EXPECT_COLOR_NEAR(e->m_SrList.at(0)->GetColor(), Rgba(s.changeList[5].colorList));
    }
};

}  // namespace

TEST_F(MoonSenceEntityTest, CreationSortsTheChildrenAndStopsTheBubble) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(e->GetGameObject()->GetTransform().GetParent(), &ctrl->GetTransform());
    // The two backdrops play different parts: "Backdrop" comes in behind during a change, while
    // "Backdrop_1" is the one seen at rest.
    EXPECT_EQ(e->m_BackDropMesh_Back->GetGameObject()->Name(), "Backdrop");
    EXPECT_EQ(e->m_BackDropMesh_Front->GetGameObject()->Name(), "Backdrop_1");
    EXPECT_EQ(e->m_RoadMesh->GetGameObject()->Name(), "Road");
    ASSERT_EQ(e->m_Builiding.size(), 2u);
    EXPECT_EQ(e->m_Builiding[0]->GetGameObject()->Name(), "Building_A");
    EXPECT_EQ(e->m_Builiding[1]->GetGameObject()->Name(), "Tower");
    ASSERT_EQ(e->m_SrList.size(), 1u);
    ASSERT_NE(e->m_BubbleAnimtor, nullptr);
    EXPECT_FALSE(e->m_BubbleAnimtor->GetBool("Play"));
    // The entity keeps the address of the row, not a copy. A row must therefore outlive every
    // event its scene still reacts to.
    EXPECT_EQ(e->mSenceTable, &row);
    // Each material named by the change lists, once.
    EXPECT_EQ(e->m_MatDic.size(), 6u);
}

TEST_F(MoonSenceEntityTest, FirstPlacementTakesTheCurrentSetAtOnce) {
    // The index is set before placing, so that set 1, and not the default, must be picked up. No
    // time passes before the check, which shows that a first placement does not fade, sprites
    // included.
    Data().SetColorIndex(1);
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(RenderSettings::Fog());
    EXPECT_EQ(RenderSettings::GetFogMode(), engine::FogMode::Linear);
    ExpectShowsSet(e, row, 1);
    // The front backdrop fades in over 0.1 s only; the shared materials keep their own values.
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(Alpha(*e->m_BackDropMesh_Front), 1.0f);
    EXPECT_FLOAT_EQ(e->m_BackDropMesh_Front->SharedMaterial()->GetFloat("_AlphaScale"), 1.0f);
    // Still white, although the road was just seen in set 1's colour: the new colour is laid over
    // the material for this renderer, so others that share the material are not recoloured.
    EXPECT_COLOR_NEAR(e->m_RoadMesh->SharedMaterial()->GetColor("_Color"), Color::White());
    // The waits in the other tests follow from this: 0.3 s is half a fade, 0.65 s is just past it,
    // and 1.25 s is past the 1.2 s that sprites need.
    EXPECT_FLOAT_EQ(e->mColoeAnimTime, 0.6f);
    EXPECT_TRUE(e->m_HasRoadLight);
}

// Goes from index 2 round to 0 and follows the change in time. The incoming material is shown on
// the back mesh while the front fades out with the old one. At the end the front takes the new
// material and the back is hidden.
TEST_F(MoonSenceEntityTest, ChangeFromTheLastSetFadesToTheFirst) {
    Data().SetColorIndex(2);
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Seconds(0.2f);
    ExpectShowsSet(e, row, 2);
    auto* tower = Child(e, "Tower");
    const Color fog2 = RenderSettings::FogColor();

    Data().OnChangeColorIndex();
    ASSERT_EQ(Data().ColorIndex(), 0);
    // The new look of meshes shows at once; the tower blinks out and in.
    EXPECT_COLOR_NEAR(SlotColor(*e->m_RoadMesh, "_Color"), Rgba(row.renderSettings[0].changeList[2].colorList));
    EXPECT_COLOR_NEAR(SlotColor(*tower, "_EmissionColor"), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(e->m_BackDropMesh_Back->GetGameObject()->ActiveSelf());
    EXPECT_EQ(e->m_BackDropMesh_Back->SharedMaterial()->Name(), "BD_0");

    Seconds(0.3f);  // half-way
    const Color fogMid = RenderSettings::FogColor();
    // The margin of 0.05 at either end rules out both a fade that has not begun and one that
    // jumped to its end. It needs set 2's fog to have clearly more red than set 0's.
    EXPECT_GT(fogMid.r, row.renderSettings[0].fogColor[0] + 0.05f);
    EXPECT_LT(fogMid.r, fog2.r - 0.05f);
    EXPECT_GT(Alpha(*e->m_BackDropMesh_Back), 0.2f);
    EXPECT_LT(Alpha(*e->m_BackDropMesh_Back), 0.8f);
    EXPECT_LT(Alpha(*e->m_BackDropMesh_Front), 0.8f);
    // The tower has no second mesh to cross-fade with. It goes dark towards the middle of the
    // change and comes back, so its alpha is near its lowest here.
    EXPECT_LT(Alpha(*tower), 0.2f);
    EXPECT_EQ(e->m_BackDropMesh_Front->SharedMaterial()->Name(), "BD_2");

    Seconds(0.35f);  // 0.65 s: fog, sky, backdrop and meshes are done; sprites fade twice as long
    EXPECT_COLOR_NEAR(RenderSettings::FogColor(), Rgba(row.renderSettings[0].fogColor));
    EXPECT_COLOR_NEAR(SkyTint(), Rgba(row.renderSettings[0].skyBoxColor));
    EXPECT_FALSE(e->m_BackDropMesh_Back->GetGameObject()->ActiveSelf());
    EXPECT_EQ(e->m_BackDropMesh_Front->SharedMaterial()->Name(), "BD_0");
    EXPECT_FLOAT_EQ(Alpha(*e->m_BackDropMesh_Front), 1.0f);
    EXPECT_GT(Alpha(*tower), 0.7f);
    const Color orb0 = Rgba(row.renderSettings[0].changeList[5].colorList);
    EXPECT_GT(std::abs(e->m_SrList[0]->GetColor().r - orb0.r), 0.02f) << "sprites still fading";

    Seconds(0.6f);  // 1.25 s
    ExpectShowsSet(e, row, 0);
    EXPECT_FLOAT_EQ(Alpha(*tower), 1.0f);
}

// Missing fog components become 1, and missing sky components take the fog's. In the third case
// fog {0.1, 0.2} gives blue 1 and alpha 1, and sky {0.4} takes its green, 0.2, from the fog.
TEST_F(MoonSenceEntityTest, FogAndSkyAlphaRules) {
    struct Case {
        std::vector<float> fog, sky;
        float fogAlpha, skyAlpha;
    } cases[] = {
        {{0.1f, 0.2f, 0.3f}, {0.4f, 0.5f, 0.6f}, 1.0f, 1.0f},        // alpha not given: 1
        {{0.1f, 0.2f, 0.3f, 0.5f}, {0.4f, 0.5f, 0.6f}, 0.5f, 0.5f},  // the sky takes the fog's alpha
        {{0.1f, 0.2f}, {0.4f}, 1.0f, 1.0f},
        {{0.1f, 0.2f, 0.3f, 0.5f}, {0.4f, 0.5f, 0.6f, 0.7f}, 0.5f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fog.size()) + " fog / " + std::to_string(c.sky.size()) + " sky entries");
        auto row = Row();
        // All sets get the same colours, so the result does not depend on which index is current.
        for (auto& s : row.renderSettings) {
            s.fogColor = c.fog;
            s.skyBoxColor = c.sky;
        }
        // Starts each case from the defaults, so that a value left by the case before cannot pass
        // for this one. The sky is then set again for the new placement.
        RenderSettings::Reset();
        RenderSettings::SetSkybox(sky);
        auto* e = Place(row);
        ASSERT_NE(e, nullptr);
        Color fog = RenderSettings::FogColor(), tint = SkyTint();
        EXPECT_FLOAT_EQ(fog.a, c.fogAlpha);
        EXPECT_FLOAT_EQ(tint.a, c.skyAlpha);
        EXPECT_FLOAT_EQ(fog.r, c.fog[0]);
        EXPECT_FLOAT_EQ(fog.b, c.fog.size() > 2 ? c.fog[2] : 1.0f);
        // Sky components it does not give keep the fog's.
        EXPECT_FLOAT_EQ(tint.g, c.sky.size() > 1 ? c.sky[1] : fog.g);
        // The row ends with this turn of the loop and the entity points to it, so the scene has to
        // be given back first.
        ctrl->OnDestroyObj();
    }
}

TEST_F(MoonSenceEntityTest, AColourArrayOfMoreThanFourEntriesStopsTheChange) {
    auto row = Row();
    // The fifth value has index 4, one past red, green, blue and alpha, and that is the number in
    // the expected message.
    row.renderSettings[1].fogColor = {0.9f, 0.9f, 0.9f, 1.0f, 0.5f};
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Seconds(0.1f);
    engine::LogCapture log;
    Data().OnChangeColorIndex();
    // Longer than a fade of 0.6 s, so a change that had started in spite of the error would show
    // by now.
    Seconds(0.8f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid Color index(4)!"));
    ExpectShowsSet(e, row, 0);  // nothing of set 1 was applied
}

TEST_F(MoonSenceEntityTest, ABackdropWithoutItsMaterialStopsTheChangeWithAnError) {
    auto row = Row();
    // Only set 1 names the missing material, so set 0's backdrop can still load.
    row.renderSettings[1].changeList[0].matList = {"BD_Missing"};
    auto* e = Place(row, 6);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_MatDic.count("BD_Missing"), 0u);
    Seconds(0.1f);
    // One material never arrives, so the scene was never coloured; a change still runs with what came.
    engine::LogCapture log;
    Data().OnChangeColorIndex();
    EXPECT_TRUE(log.ContainsSubstring("BD_Missing"));
    // The road stops short of its change.
    EXPECT_NE(SlotColor(*e->m_RoadMesh, "_Color").r, row.renderSettings[1].changeList[2].colorList[0]);
}

// Pulses start at 0 s and 0.5 s and each is over within 0.95 s. At 0.95 s the first has ended and
// the second is only 0.45 s old. The bubble has a single Play flag and no count of pulses, so the
// first end clears it while the second still runs.
TEST_F(MoonSenceEntityTest, TwoOverlappingPulsesEachRunAndTheFirstEndStopsTheBubble) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Seconds(0.2f);
    auto* building = Child(e, "Building_A");
    // The light is the road's second slot; its shared value is where a pulse falls back to.
    EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, 1), 0.25f);

    EventManager::OnSceneFeedback.BroadCastEvent();
    EXPECT_TRUE(e->m_BubbleAnimtor->GetBool("Play"));
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, 1), 1.0f);
    EXPECT_NEAR(building->EffectiveFloat(0, engine::ShaderProperty::ToID("_Snow")), 0.3f, 1e-4f);
    // The road's own colour slot is left alone.
    const engine::PropertySheet* roadBlock = e->m_RoadMesh->BlockFor(0);
    EXPECT_FALSE(roadBlock && roadBlock->Has(engine::ShaderProperty::ToID("_AlphaScale")));

    Seconds(0.4f);  // 0.5 s: the second pulse
    EventManager::OnSceneFeedback.BroadCastEvent();
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, 1), 1.0f);
    Seconds(0.35f);  // 0.95 s: the first is over and has stopped the bubble; the second still runs
    EXPECT_FALSE(e->m_BubbleAnimtor->GetBool("Play"));
    EXPECT_TRUE(engine::Tweens::IsTweening(e->GetGameObject()));
    Seconds(0.5f);  // 1.45 s: both are over
    EXPECT_FALSE(engine::Tweens::IsTweening(e->GetGameObject()));
    EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, 1), 0.25f);
    EXPECT_FLOAT_EQ(building->EffectiveFloat(0, engine::ShaderProperty::ToID("_Snow")), 0.0f);
    // The shared value must stay 0.25: a pulse that wrote to the material would lose the level it
    // has to fall back to.
    EXPECT_FLOAT_EQ(e->m_RoadMesh->SharedMaterials()[1]->GetFloat("_AlphaScale"), 0.25f);
}

TEST_F(MoonSenceEntityTest, RetryAfterTwoChangesSnapsToTheFirstSet) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Data().OnChangeColorIndex();
    Seconds(1.3f);
    Data().OnChangeColorIndex();
    Seconds(1.3f);
    ExpectShowsSet(e, row, 2);

    // The index goes back first, because the retry event carries none. The check follows without
    // any wait, so a fade would fail it.
    Data().OnResetColorIndex();
    EventManager::OnGameRetryNotity.BroadCastEvent();
    ExpectShowsSet(e, row, 0);
}

TEST_F(MoonSenceEntityTest, RetryDuringACrossFadeKeepsTheSnappedBackdrop) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Data().OnChangeColorIndex();
    Seconds(0.2f);
    Data().OnResetColorIndex();
    EventManager::OnGameRetryNotity.BroadCastEvent();
    // The abandoned fade had about 0.4 s left. Waiting past its end shows that it does not put set
    // 1's material on the front backdrop after the snap.
    Seconds(1.3f);
    ExpectShowsSet(e, row, 0);
    EXPECT_FLOAT_EQ(Alpha(*e->m_BackDropMesh_Front), 1.0f);
}

TEST_F(MoonSenceEntityTest, AChangeDuringAChangeEndsOnTheNewestSet) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Data().OnChangeColorIndex();
    Seconds(0.3f);
    // The first fade would end 0.3 s into the second. Its end must not bring back set 1 or leave
    // the front backdrop half faded.
    Data().OnChangeColorIndex();
    Seconds(1.3f);
    ExpectShowsSet(e, row, 2);
    EXPECT_FLOAT_EQ(Alpha(*e->m_BackDropMesh_Front), 1.0f);
}

TEST_F(MoonSenceEntityTest, DestroyReturnsTheSceneAndReleasesItsMaterials) {
    auto row = Row();
    auto* e = Place(row);
    ASSERT_NE(e, nullptr);
    Seconds(0.2f);
    auto* loader = ResourcesLoader::Instance();
    // Set 1 has not been shown yet, but its material is held already: placing a scene loads the
    // materials of all its sets.
    EXPECT_EQ(loader->LoadDic().count("BD_1"), 1u);

    ctrl->OnDestroyObj();
    EXPECT_EQ(ctrl->m_CurEntity, nullptr);
    EXPECT_FALSE(e->GetGameObject()->ActiveSelf());
    EXPECT_EQ(ObjectPool::Instance()->Pools().at("60001").size(), 1u);
    EXPECT_EQ(e->m_BackDropMesh_Front->MaterialCount(), 0);
    EXPECT_EQ(e->m_BackDropMesh_Back->MaterialCount(), 0);
    EXPECT_TRUE(e->m_MatDic.empty());
    EXPECT_EQ(loader->LoadDic().count("BD_1"), 0u);

    // A pooled scene no longer follows the colour events.
    const Color fog = RenderSettings::FogColor();
    // The index still moves from 0 to 1 although the pooled scene ignores it. This is why set 1 is
    // expected after the next placement.
    Data().OnChangeColorIndex();
    Seconds(0.7f);
    EXPECT_COLOR_NEAR(RenderSettings::FogColor(), fog);

    // Placed again, it loads its materials again and shows the current set.
    auto* again = Place(row);
    EXPECT_EQ(again, e);
    EXPECT_EQ(placed, 1);
    EXPECT_EQ(e->m_MatDic.size(), 6u);
    // Sprites are left out because no time has passed since the pooled scene came back.
    ExpectShowsSet(e, row, 1, false);
}

TEST_F(MoonSenceEntityTest, AnUnknownSceneIdNeverCallsBack) {
    auto row = Row(69999);
    Place(row);
    EXPECT_EQ(placed, 0);
    EXPECT_EQ(ctrl->m_CurEntity, nullptr);
}
