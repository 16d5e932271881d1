/*
 * Lets a test drive the scene controller with data made in memory and read back what is drawn. The
 * pieces meet by name: Row supplies object and material names, RegisterTestAssets registers
 * materials and a template under those names, and Place hands the row to the controller and runs
 * frames until loading has had time to finish. A test on the small scene therefore registers its
 * assets before placing, with the same id in both; a test on packaged scenes can use Place with a
 * row of its own. Seconds then moves time on, and Alpha, SlotColor and SkyTint read the outcome.
 */
#pragma once
// A small themed scene for the backdrop tests: a scene row of three colour sets, its materials and a
// template with the objects the row names, placed through SenceCtrl like a level load does.
#include <memory>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "core/ObjectPool.h"
#include "data/GameDataMgr.h"
#include "engine/anim/AnimComponents.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "scene/MoonSenceEntity.h"
#include "scene/SceneComponentTypes.h"
#include "scene/SenceCtrl.h"

class SceneTest : public AssetTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    // Component types are registered before any template is built, because the template's JSON
    // names them as strings. The render settings are static state, so they are reset and given a
    // sky of this fixture's own.
    void SetUp() override {
        AssetTest::SetUp();
        engine::RegisterRenderComponents();
        engine::RegisterAnimComponents();
        dravo::RegisterSceneComponentTypes();
        engine::RenderSettings::Reset();
        sky = std::make_shared<engine::Material>("Custom/Sky", "Sky");
        engine::RenderSettings::SetSkybox(sky);
    }
    // The reset comes before the base class tears down, so the sky and fog set during this test do
    // not carry over to the next one.
    void TearDown() override {
        engine::RenderSettings::Reset();
        AssetTest::TearDown();
    }

    static dravo::GameDataMgr& Data() { return *dravo::GameDataMgr::Instance(); }

    // Colour set i of the test row: every value differs between the sets.
    static dravo::SceneRenderSettings Set(int i) {
        // Gives 0.1, 0.4 and 0.7 for sets 0, 1 and 2, far enough apart for a colour check with a
        // tolerance of 0.001 to tell which set is showing.
        float k = 0.1f + 0.3f * i;
        dravo::SceneRenderSettings s;
        s.fogColor = {k, 0.2f, 0.3f, 1.0f};
        s.skyBoxColor = {0.1f, k, 0.5f, 1.0f};
        s.fogStartDistance = 10.0f + i;
        s.fogEndDistance = 50.0f + i;
        s.haloStrength = 0.2f + 0.1f * i;
        std::string bd = "BD_" + std::to_string(i);
        // Each entry is an object name, its material names and its colour numbers. Backdrops and
        // the tower change by material; the road and the building take eight numbers, two RGBA
        // colours; the orb is a sprite and takes four. Both backdrops name the same material
        // within a set.
        s.changeList = {
            {"Backdrop", {bd}, {}},
            {"Backdrop_1", {bd}, {}},
            {"Road", {}, {k, 0.0f, 0.0f, 1.0f, 0.0f, k, 0.0f, 1.0f}},
            {"Building_A", {}, {0.0f, 0.0f, k, 1.0f, k, k, 0.0f, 1.0f}},
            {"Tower", {"Tower_" + std::to_string(i)}, {}},
            {"Orb", {}, {k, k, 1.0f, 0.5f}},
        };
        return s;
    }
    // The default id equals that of RegisterTestAssets. The controller is given this row, and the
    // template is registered under the id as text, so a test that picks another id passes it to
    // both.
    static dravo::SceneResTable Row(int id = 60001) {
        dravo::SceneResTable row;
        row.id = id;
        for (int i = 0; i < 3; ++i) row.renderSettings.push_back(Set(i));
        return row;
    }

    // Takes four numbers starting at first, with no bounds check, so the list must hold at least
    // first + 4. For the road, 0 gives the first colour and 4 the second.
    static engine::Color Rgba(const std::vector<float>& v, size_t first = 0) {
        return {v[first], v[first + 1], v[first + 2], v[first + 3]};
    }

    // Materials the row names (loaded by name) and those the template's objects start with.
    void RegisterTestAssets(int id = 60001) {
        auto& loader = engine::AssetLoader::Instance();
        // Registers each material under its own name, so the name passed to the constructor is
        // also the key that rows and templates use.
        auto reg = [&](std::shared_ptr<engine::Material> m) {
            loader.Register(engine::AssetKind::Material, m->Name(), m);
        };
        // One backdrop and one tower material for each set, matching the names Set builds. Their
        // colours differ by index: BD_0 to BD_2 have blue at 0.5, 0.6 and 0.7, and Tower_0 to
        // Tower_2 have red at 0, 0.2 and 0.4.
        for (int i = 0; i < 3; ++i) {
            auto bd = std::make_shared<engine::Material>("Custom_/EnssionCutOut", "BD_" + std::to_string(i));
            bd->SetColor("_Color", {0.5f, 0.5f, 0.5f + 0.1f * i, 1.0f});
            reg(bd);
            auto tower = std::make_shared<engine::Material>("Custom_/EnssionCutOut", "Tower_" + std::to_string(i));
            tower->SetColor("_Color", {0.2f * i, 0.3f, 0.4f, 1.0f});
            tower->SetColor("_EmissionColor", {1.0f, 0.1f * i, 0.0f, 1.0f});
            reg(tower);
        }
        auto road = std::make_shared<engine::Material>("Custom/Unlit/Color", "Road_T");
        // The word Light in the name matters, because the pulse finds the road's light by material
        // name. Its alpha of 0.25 is a resting level that can be told apart from a full flash at
        // 1.
        auto light = std::make_shared<engine::Material>("Custom/Unlit/Transparent", "Road_Light_T");
        light->SetFloat("_AlphaScale", 0.25f);
        // The template below refers to this material by exactly the same spelling, so the two must
        // be changed together.
        auto building = std::make_shared<engine::Material>("Custom/Unlit/Color", "Builiding_T");
        building->SetFloat("_Snow", 0.0f);
        auto towerStart = std::make_shared<engine::Material>("Custom_/EnssionCutOut", "Tower_Start");
        for (auto& m : {road, light, building, towerStart}) reg(m);

        const std::string mesh = R"({"type": "MeshFilter", "mesh": {"primitive": "Box"}})";
        // The mats argument is pasted in as JSON text, so it must already be an array; "[]" makes
        // a renderer that starts without materials, as the backdrops do.
        auto meshNode = [&](const std::string& name, const std::string& mats) {
            return R"({"name": ")" + name + R"(", "components": [)" + mesh +
                   R"(, {"type": "MeshRenderer", "materials": )" + mats + "}]}";
        };
        // The root carries the MoonSenceEntity that Place returns, and the children's names are
        // those the row's changeList uses. Orb has a SpriteRenderer instead of a mesh, and
        // FX_Bubble has an Animator with the Play flag that a pulse switches.
        std::string json = R"({"name": ")" + std::to_string(id) + R"(", "components": [{"type": "MoonSenceEntity"}],
            "children": [)" +
                           meshNode("Backdrop", "[]") + "," + meshNode("Backdrop_1", "[]") + "," +
                           meshNode("Road", R"(["Road_T", "Road_Light_T"])") + "," +
                           meshNode("Building_A", R"(["Builiding_T"])") + "," +
                           meshNode("Tower", R"(["Tower_Start"])") + "," +
                           R"({"name": "Orb", "components": [{"type": "SpriteRenderer"}]},
                {"name": "FX_Bubble", "components": [{"type": "Animator", "defaultState": "Idle",
                    "states": [{"name": "Idle"}], "parameters": [{"name": "Play", "type": "Bool"}]}]}]})";
        ASSERT_TRUE(loader.RegisterTemplate(std::to_string(id), json));
    }

    // Places the row's scene through a scene controller and waits for its materials.
    dravo::MoonSenceEntity* Place(const dravo::SceneResTable& row, int frames = 4) {
        // The controller is created on first use and kept, so a second Place in one test goes
        // through the same one, as a change of scene would.
        if (!ctrl) ctrl = engine::GameObject::Create("SenceCtrl")->AddComponent<dravo::SenceCtrl>();
        // Cleared before OnInit, so that afterwards placed counts the callbacks of this placement
        // only; a test can expect exactly 1.
        placed = 0;
        ctrl->OnInit(&row, engine::Action<>::FromLambda([this] { ++placed; }));
        Frames(frames);
        // Null when the controller's current entity is absent or of another type, so callers check
        // the result before using it.
        return dynamic_cast<dravo::MoonSenceEntity*>(ctrl->m_CurEntity);
    }

    // Runs frames of 1/60 s until about `seconds` have passed.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Asks the renderer for the value in effect in the slot, so a change made on the renderer
    // alone is seen as well as one in the material.
    static float Alpha(const engine::Renderer& r, int slot = 0) {
        return r.EffectiveFloat(slot, engine::ShaderProperty::ToID("_AlphaScale"));
    }
    static engine::Color SlotColor(const engine::Renderer& r, const char* property, int slot = 0) {
        return r.EffectiveColor(slot, engine::ShaderProperty::ToID(property));
    }
    // Reads the fixture's own material, so it shows the scene's tint only as long as that same
    // material is tinted in place.
    engine::Color SkyTint() const { return sky->GetColor("_TintColor"); }

    std::shared_ptr<engine::Material> sky;
    dravo::SenceCtrl* ctrl = nullptr;
    int placed = 0;
};

// Colours equal to within float noise.
#define EXPECT_COLOR_NEAR(X, Y)                                   \
    do {                                                          \
        engine::Color cx_ = (X), cy_ = (Y);                       \
        EXPECT_NEAR(cx_.r, cy_.r, 1e-3f) << #X " vs " #Y " (r)"; \
        EXPECT_NEAR(cx_.g, cy_.g, 1e-3f) << #X " vs " #Y " (g)"; \
        EXPECT_NEAR(cx_.b, cy_.b, 1e-3f) << #X " vs " #Y " (b)"; \
        EXPECT_NEAR(cx_.a, cy_.a, 1e-3f) << #X " vs " #Y " (a)"; \
    } while (0)
