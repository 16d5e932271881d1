// A run's view drawn offscreen through the game's own camera on a 9:16 window: each packaged theme's
// scene placed by its controller, the actor where it stands and plain platforms up the road. Checks
// what must show, not exact pictures: an object is seen where its drawing changes the frame.
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "SceneTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/gl/GlTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "core/events/EventManager.h"
#include "data/PlayerDataMgr.h"
#include "game/GameComponentTypes.h"
#include "scene/DevicePerformanceEvaluator.h"
#include "scene/GameCamera.h"

using namespace dravo;

namespace {

// A 9:16 window, 288 by 512. Every screen bound below is a share of these two, so a size of the
// same shape keeps the bounds meaningful, while another shape changes what the camera sees.
constexpr int kWidth = 288, kHeight = 512;
// Where the actor stands and where platforms wait for it up the road.
const glm::vec3 kActorAt{0.0f, 0.4f, 0.0f};
const std::array<glm::vec3, 3> kPlatformsAt{glm::vec3{5.0f, 0.0f, 0.4f}, {10.0f, 0.0f, -0.5f}, {15.0f, 0.0f, 0.2f}};

// Sum of the three channel differences, with alpha left out. For channels from 0 to 1 the result
// runs from 0 to 3: colours that differ by 0.04 in red and 0.03 in green give 0.07, just over the
// 0.06 that ChangedAround counts as a change.
float Difference(const engine::Color& a, const engine::Color& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class GameViewRenderTest : public SceneTest {
protected:
    // The platform has to start before the camera and the scene data are set up. When it cannot
    // start, the skip leaves early with `platform` null. TearDown still runs after a skip, which
    // is why it tests the pointer before shutting down.
    void SetUp() override {
        SceneTest::SetUp();
        engine::ShaderLibrary::Reset();
        engine::RegisterAnimComponents();
        RegisterGameComponentTypes();
        platform = engine::CreateSdlPlatform();
        engine::PlatformOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.offscreen = true;
        o.vsync = false;
        if (!platform->Init(o)) {
            platform.reset();
            GTEST_SKIP() << "no OpenGL 3.3 context here (SDL offscreen driver with Mesa needed)";
        }
        engine::SetCurrentPlatform(platform.get());
        camera = GameCamera::Create();
        auto text = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("ScenesTable");
        ASSERT_NE(text, nullptr);
        Data().OnInitSceneTable(text->Text());
        auto res = engine::AssetLoader::Instance().LoadSync<engine::TextAsset>("game_res");
        ASSERT_NE(res, nullptr);
        Data().OnInitGameResTable(res->Text());
        PlayerDataMgr::Instance()->GetPlayerData().guide = 1;  // past the first run: any theme
    }
    // Objects go first, while the platform they were drawn with still exists. The current-platform
    // pointer is cleared before Shutdown, so nothing can reach the platform through it afterwards.
    void TearDown() override {
        engine::World::Instance().Reset();
        engine::SetCurrentPlatform(nullptr);
        if (platform) platform->Shutdown();
        platform.reset();
        engine::ShaderLibrary::Reset();
        SceneTest::TearDown();
    }

    // A theme of the scene chosen the way a run chooses one, then its scene placed.
    MoonSenceEntity* PlaceTheme(int id) {
        // Themes are drawn at random, so this draws until the wanted scene comes up, with a limit
        // of 500 draws to keep a theme that never comes from hanging the test. The check stands
        // before the draw, so a theme that is already current costs none.
        for (int k = 0; k < 500; ++k) {
            if (Data().CurGameResTable() && Data().CurGameResTable()->scene_id == id) break;
            Data().GetRandomGameResTable();
        }
        for (const auto& row : Data().SceneTable())
            if (row.id == id) {
                MoonSenceEntity* e = Place(row, 8);
                Seconds(0.3f);  // the backdrop's fade in
                return e;
            }
        return nullptr;
    }

    // Gives null when the template cannot be loaded. The object is placed only after it is active,
    // so the position set here is the last word over anything done on activation.
    engine::GameObject* Spawn(const std::string& name, glm::vec3 at) {
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>(name);
        if (!source) return nullptr;
        engine::GameObject* obj = source->Instantiate();
        obj->SetActive(true);
        obj->GetTransform().SetPosition(at);
        return obj;
    }

    // Runs one frame so the latest changes are drawn, then takes the picture through a PNG file
    // and reads it back. The process id in the file name keeps test processes running side by side
    // from overwriting each other's shots. Fatal assertions need a void function, so an unreadable
    // shot adds a failure and returns an empty picture.
    gltest::Picture Render(const std::string& tag) {
        Frames(1);
        auto path = std::filesystem::temp_directory_path() /
                    ("dravo_view_" + std::to_string(::getpid()) + "_" + tag + ".png");
        gltest::Picture pic;
        // Capturing starts after the frame has run, so the error count covers the screenshot call
        // alone.
        engine::LogCapture log;
        EXPECT_TRUE(platform->SaveScreenshot(path.string()));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        // Set DRAVO_TEST_SHOTS to an existing folder to keep a copy of each shot. An unset or
        // empty variable keeps none. The copy must come before the temporary file is removed
        // below.
        if (const char* keep = std::getenv("DRAVO_TEST_SHOTS"); keep && *keep)
            std::filesystem::copy_file(path, std::filesystem::path(keep) / path.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        auto tex = engine::DecodeImageFile(path.string(), "shot");
        std::filesystem::remove(path);
        if (!tex) {
            ADD_FAILURE() << "the screenshot cannot be read";
            return pic;
        }
        pic.width = tex->Width();
        pic.height = tex->Height();
        pic.rgba = tex->Pixels();
        return pic;
    }

    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }

    // Share of the pixels within `radius` of p that differ between the two pictures.
    static float ChangedAround(const gltest::Picture& a, const gltest::Picture& b, glm::vec2 p, int radius) {
        // The area is a square, not a circle: radius 4 covers 9 by 9, or 81 pixels, so a share
        // above 0.5 needs at least 41 changed ones. Radius 3 gives 49 pixels and radius 2 gives
        // 25.
        int changed = 0, all = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx, ++all)
                if (Difference(a.At(p + glm::vec2(dx, dy)), b.At(p + glm::vec2(dx, dy))) > 0.06f) ++changed;
        return static_cast<float>(changed) / static_cast<float>(all);
    }

    std::unique_ptr<engine::IPlatform> platform;
    engine::Camera* camera = nullptr;
};

}  // namespace

TEST_F(GameViewRenderTest, TheActorStandsLowOnScreenWithThePlatformsAheadAboveIt) {
    ASSERT_NE(PlaceTheme(50001), nullptr);
    // Screen y grows upwards from the bottom edge. In pixels the actor must lie within 14.4 of x
    // 144 and between about 77 and 215 in y.
    const glm::vec2 actor = Screen(kActorAt);
    EXPECT_NEAR(actor.x, kWidth * 0.5f, kWidth * 0.05f);
    EXPECT_GT(actor.y, kHeight * 0.15f) << "not cut by the bottom edge";
    EXPECT_LT(actor.y, kHeight * 0.42f) << "in the lower part of the screen";
    float lastY = actor.y;
    for (const glm::vec3& at : kPlatformsAt) {
        const glm::vec2 p = Screen(at);
        // Each platform is compared with the one before it, starting from the actor, and must be
        // at least 25.6 pixels higher. This needs kPlatformsAt to stay sorted by distance.
        EXPECT_GT(p.y, lastY + kHeight * 0.05f) << "further up the road is further up the screen";
        EXPECT_LT(p.y, kHeight * 0.95f);
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, static_cast<float>(kWidth));
        lastY = p.y;
    }
    // The lanes' edges are both on screen, left lane (+z) on the left.
    EXPECT_GT(Screen({0, 0, 1}).x, kWidth * 0.15f);
    EXPECT_LT(Screen({0, 0, -1}).x, kWidth * 0.85f);
    EXPECT_LT(Screen({0, 0, 1}).x, Screen({0, 0, -1}).x);

    // The baseline must be taken before anything is spawned. Both pictures share the scene and the
    // camera, so a change around a point can be put down to the object placed there.
    const gltest::Picture empty = Render("empty");
    engine::GameObject* actorObj = Spawn("10001", kActorAt);
    ASSERT_NE(actorObj, nullptr);
    std::vector<engine::GameObject*> platforms;
    for (const glm::vec3& at : kPlatformsAt) platforms.push_back(Spawn("ShortNote", at));
    const gltest::Picture full = Render("run");
    EXPECT_GT(ChangedAround(empty, full, actor, 4), 0.5f) << "the actor is drawn, not hidden or clipped";
    for (size_t i = 0; i < kPlatformsAt.size(); ++i)
        EXPECT_GT(ChangedAround(empty, full, Screen(kPlatformsAt[i]), 3), 0.5f) << "platform " << i << " is drawn";

    // With the second star the music line rises beside the road.
    if (DevicePerformanceEvaluator::IsLowEndDevice()) return;
    EventManager::OnPlayMusicLineNotify.BroadCastEvent();
    // Longer than the three seconds the line takes to rise. The samples below sit at y 0.6, half
    // of its full height of 1.2, and are compared with `full` so that the actor and platforms
    // cancel out.
    Seconds(3.2f);
    const gltest::Picture line = Render("line");
    for (float side : {1.0f, -1.0f})
        EXPECT_GT(ChangedAround(full, line, Screen({8.0f, 0.6f, side * 2.1f}), 2), 0.5f) << "side " << side;
}

TEST_F(GameViewRenderTest, EveryThemeShowsAPictureAroundTheRoadInItsOwnColours) {
    std::map<int, std::array<float, 3>> mean;
    for (int id : {50001, 50002, 50003, 50004, 50005}) {
        SCOPED_TRACE("scene " + std::to_string(id));
        // Every theme is shown in its first colour set, so the means compared at the end differ by
        // theme and not by set.
        Data().SetColorIndex(0);
        ASSERT_NE(PlaceTheme(id), nullptr);
        const gltest::Picture pic = Render(std::to_string(id));
        ASSERT_EQ(pic.width, kWidth);
        // The background is a picture, not a fill: many colours beside the road and above it.
        std::set<int> colours;
        std::array<float, 3> sum{};
        int n = 0;
        for (int y = 4; y < kHeight; y += 6)
            for (int x = 2; x < kWidth; x += 5) {
                const engine::Color c = pic.At({static_cast<float>(x), static_cast<float>(y)});
                // Packs each channel into 5 bits, so near shades mostly count as one colour. For
                // example (1, 0.5, 0) becomes 31, 15 and 0, which makes 31744 + 480 = 32224. The
                // grid takes 85 rows of 58 samples, 4930 in all, and more than 40 distinct keys
                // are wanted.
                colours.insert(static_cast<int>(c.r * 31) << 10 | static_cast<int>(c.g * 31) << 5 | static_cast<int>(c.b * 31));
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, ++n;
            }
        EXPECT_GT(colours.size(), 40u);
        for (float& s : sum) s /= static_cast<float>(n);
        mean[id] = sum;
        // The road stands out from what is beside it, down by the actor and half way up the screen.
        for (float x : {0.0f, 6.0f}) {
            const engine::Color road = pic.At(Screen({x, -0.2f, 0.0f}));
            const engine::Color beside = pic.At(Screen({x, -0.2f, 2.1f}));
            EXPECT_GT(Difference(road, beside), 0.12f) << "at x " << x;
        }
        // The scene has to be gone before the next theme is placed, or its picture could mix with
        // the next one.
        ctrl->OnDestroyObj();
        Frames(2);
    }
    // Starting b after a compares each pair once: five themes make ten pairs. The distance is the
    // sum of the mean channel differences, so it may come from one channel or be spread over
    // three.
    for (auto a = mean.begin(); a != mean.end(); ++a)
        for (auto b = std::next(a); b != mean.end(); ++b) {
            const float d = std::fabs(a->second[0] - b->second[0]) + std::fabs(a->second[1] - b->second[1]) +
                            std::fabs(a->second[2] - b->second[2]);
            EXPECT_GT(d, 0.08f) << a->first << " and " << b->first << " look alike";
        }
}
