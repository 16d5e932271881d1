/*
 * Places the packaged scenes from the real scene and theme tables and checks that the names in
 * each row match what the templates contain. PlacePackaged ties the steps together: it finds the
 * row, draws themes until one belongs to that scene, then hands the row to the base fixture's
 * Place. One test walks the rows' objects, materials and colours and then cycles the colour sets;
 * the other broadcasts a feedback event and follows the pulse up and back down. Both place several
 * scenes in turn through the same controller, so each pass ends by destroying its scene.
 */
#include <set>
#include <string>

#include "SceneTestSupport.h"
#include "core/events/EventManager.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/Asset.h"

using namespace dravo;

namespace {

// Called only when an expectation fails, since the streamed message is not evaluated otherwise; it
// puts the captured log lines into the failure text.
std::string Dump(const engine::LogCapture& log) {
    std::string all;
    for (const auto& line : log.Lines()) all += line.text + "\n";
    return all;
}

class SceneTemplatesTest : public SceneTest {
protected:
    // Both tables are needed: the scene table supplies the rows, and the theme table supplies the
    // themes that refer to them by scene_id. Each is loaded synchronously, so no frames have to
    // run before a test uses them.
    void SetUp() override {
        SceneTest::SetUp();
        auto text = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("ScenesTable");
        ASSERT_NE(text, nullptr);
        Data().OnInitSceneTable(text->Text());
        auto res = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("game_res");
        ASSERT_NE(res, nullptr);
        Data().OnInitGameResTable(res->Text());
    }
    const SceneResTable* SceneRow(int id) {
        for (const auto& row : Data().SceneTable())
            if (row.id == id) return &row;
        return nullptr;
    }
    // Places a packaged scene with a theme of it chosen the way a run chooses one (the music line
    // reads the theme's line colours).
    MoonSenceEntity* PlacePackaged(int id) {
        // An id without a row gives null, which the tests catch with ASSERT_NE before using the
        // entity.
        const SceneResTable* row = SceneRow(id);
        if (!row) return nullptr;
        PlayerDataMgr::Instance()->GetPlayerData().guide = 1;  // past the first run: any theme
        // The current theme is checked before drawing, so one that already fits is kept. The draw
        // is random, hence the limit of 500 tries; if none fits, the expectation below reports it
        // instead of the loop running forever.
        for (int k = 0; k < 500; ++k) {
            if (Data().CurGameResTable() && Data().CurGameResTable()->scene_id == id) break;
            Data().GetRandomGameResTable();
        }
        EXPECT_EQ(Data().CurGameResTable() ? Data().CurGameResTable()->scene_id : 0, id);
        // Eight frames rather than the default four are run for the scene to be placed and its
        // materials to load.
        return Place(*row, 8);
    }
    // Looks the object up through the scene's transform and accepts any kind of renderer, mesh or
    // sprite. Null means that either the child or its renderer is absent, which the caller treats
    // as a mismatch with the row.
    static engine::Renderer* Child(MoonSenceEntity* e, const std::string& name) {
        auto* t = e->GetTransform().Find(name);
        return t ? t->GetGameObject()->GetComponent<engine::Renderer>() : nullptr;
    }
};

}  // namespace

TEST_F(SceneTemplatesTest, EveryThemeSceneBuildsWithEveryObjectAndMaterialItsRowNames) {
    // Several themes may share a scene; the set reduces them to one visit for each id.
    std::set<int> sceneIds;
    for (const auto& theme : Data().ResTableList()) sceneIds.insert(theme.scene_id);
    ASSERT_EQ(sceneIds, (std::set<int>{50001, 50002, 50003, 50004, 50005}));
    for (int id : sceneIds) {
        SCOPED_TRACE("scene " + std::to_string(id));
        // Created inside the loop, so the counts below concern this scene alone.
        engine::LogCapture log;
        // The previous scene's round of changes has moved the index, while the checks below
        // compare with renderSettings[0], so each scene has to start from the first set.
        Data().SetColorIndex(0);
        MoonSenceEntity* e = PlacePackaged(id);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(placed, 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << Dump(log);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << Dump(log);
        ASSERT_NE(e->m_BackDropMesh_Front, nullptr);
        ASSERT_NE(e->m_BackDropMesh_Back, nullptr);
        ASSERT_NE(e->m_RoadMesh, nullptr);
        ASSERT_NE(e->m_BubbleAnimtor, nullptr);
        EXPECT_EQ(e->m_BubbleAnimtor->GetGameObject()->Name(), "FX_Bubble");

        const SceneResTable& row = *SceneRow(id);
        std::set<std::string> shaders;
        for (auto* r : e->m_Builiding)
            for (const auto& m : r->SharedMaterials())
                if (m) shaders.insert(m->ShaderName());
        EXPECT_TRUE(shaders.count("Custom/Unlit/Color"));
        EXPECT_TRUE(shaders.count("Custom_/EnssionCutOut"));
        // The pulse finds the road's light and the buildings' snow by their material names.
        bool light = false;
        for (const auto& m : e->m_RoadMesh->SharedMaterials()) light |= m->Name().find("Light") != std::string::npos;
        EXPECT_TRUE(light);

        // Goes through the later sets too, not just the one on show, so a wrong object or material
        // name is found without having to display that set.
        for (size_t i = 0; i < row.renderSettings.size(); ++i) {
            for (const auto& change : row.renderSettings[i].changeList) {
                SCOPED_TRACE("set " + std::to_string(i) + " " + change.objName);
                auto* r = Child(e, change.objName);
                ASSERT_NE(r, nullptr);
                // A sprite takes one colour, four numbers. Eight numbers are two RGBA colours,
                // which need the two-colour shader checked below.
                const bool isSprite = dynamic_cast<engine::SpriteRenderer*>(r) != nullptr;
                if (isSprite) {
                    EXPECT_EQ(change.colorList.size(), 4u);
                }
                if (change.colorList.size() == 8) {
                    EXPECT_EQ(r->SharedMaterial()->ShaderName(), "Custom/Unlit/Color");
                }
                for (const auto& mat : change.matList) EXPECT_EQ(e->m_MatDic.count(mat), 1u) << mat;
                // The rfind test at position 0 means "starts with", so Backdrop and Backdrop_1 are
                // both exempt. For other meshes, a list of two materials needs a renderer with two
                // slots.
                if (!isSprite && !change.matList.empty() && change.objName.rfind("Backdrop", 0) != 0) {
                    EXPECT_EQ(r->MaterialCount(), static_cast<int>(change.matList.size()));
                }
            }
        }
        // The first set shows at once.
        const auto& road = row.renderSettings[0].changeList;
        for (const auto& change : road) {
            if (change.objName != "Road") continue;
            EXPECT_COLOR_NEAR(SlotColor(*e->m_RoadMesh, "_Color"), Rgba(change.colorList, 0));
        }
        EXPECT_COLOR_NEAR(engine::RenderSettings::FogColor(), Rgba(row.renderSettings[0].fogColor));
        // Twelve frames at 1/60 s, after which the front backdrop must be fully opaque.
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(Alpha(*e->m_BackDropMesh_Front), 1.0f);
        EXPECT_NE(e->m_BackDropMesh_Front->SharedMaterial()->MainTexture(), nullptr);

        // A full round of colour sets runs without a data error.
        for (int k = 0; k < 3; ++k) {
            Data().OnChangeColorIndex();
            Seconds(1.3f);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << Dump(log);
        ctrl->OnDestroyObj();
    }
}

TEST_F(SceneTemplatesTest, APulseFlashesTheRoadAndTheSnowExceptOnTheSunsetCoast) {
    struct Case {
        int id;
        float snow;
    } cases[] = {{50001, 0.3f}, {50002, 0.0f}, {50004, 0.3f}};
    const int snowId = engine::ShaderProperty::ToID("_Snow");
    for (const Case& c : cases) {
        SCOPED_TRACE("scene " + std::to_string(c.id));
        MoonSenceEntity* e = PlacePackaged(c.id);
        ASSERT_NE(e, nullptr);
        Seconds(0.2f);
        // The light material is expected in the road's last slot. Its own _AlphaScale is read as
        // the resting level, which the pulse must return to.
        const int lightSlot = e->m_RoadMesh->MaterialCount() - 1;
        const float rest = e->m_RoadMesh->SharedMaterials()[lightSlot]->GetFloat("_AlphaScale");
        EventManager::OnSceneFeedback.BroadCastEvent();
        Seconds(0.3f);  // holding
        EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, lightSlot), 1.0f);
        int snowy = 0;
        for (auto* r : e->m_Builiding) {
            // Buildings whose material uses another shader are passed over. The count afterwards
            // keeps the test from succeeding merely because no building qualified.
            if (r->SharedMaterial()->ShaderName() != "Custom/Unlit/Color") continue;
            ++snowy;
            EXPECT_NEAR(r->EffectiveFloat(0, snowId), c.snow, 1e-4f) << r->GetGameObject()->Name();
        }
        EXPECT_GE(snowy, 3);
        EXPECT_TRUE(e->m_BubbleAnimtor->GetBool("Play"));
        // About 1.1 s after the event in all: the alpha must be back at rest and the bubble's Play
        // flag cleared.
        Seconds(0.8f);
        EXPECT_FLOAT_EQ(Alpha(*e->m_RoadMesh, lightSlot), rest);
        EXPECT_FALSE(e->m_BubbleAnimtor->GetBool("Play"));
        ctrl->OnDestroyObj();
    }
}
