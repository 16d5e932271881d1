// The home screen as the game draws it offscreen, through a UI script on a returning data folder:
// the song list and the search page show their texts and their songs' covers (pictures, not the
// cells' flat placeholder discs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ProcessSupport.h"
#include "engine/render/Texture.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool Loaded() const { return width > 0; }
    // Pixel at fractions of the picture (0,0 top-left).
    const uint8_t* At(float fx, float fy) const {
        int x = std::clamp(static_cast<int>(fx * width), 0, width - 1);
        int y = std::clamp(static_cast<int>(fy * height), 0, height - 1);
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
    // Pixels of a box (fractions) brighter than a level: light text over the dark screen.
    int Bright(float x0, float y0, float x1, float y1, int level = 190) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / height)
            for (float x = x0; x < x1; x += 1.0f / width)
                if (const uint8_t* p = At(x, y); (p[0] + p[1] + p[2]) / 3 > level) ++n;
        return n;
    }
    // Lines of a box whose pixels take six or more colours: a cover picture, where a cell's
    // placeholder disc is one flat colour around its dark hole.
    int VariedLines(float x0, float y0, float x1, float y1) const {
        int n = 0;
        for (float y = y0; y < y1; y += 1.0f / height) {
            std::set<int> colours;
            for (float x = x0; x < x1; x += 1.0f / width) {
                const uint8_t* p = At(x, y);
                colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
            n += colours.size() >= 6;
        }
        return n;
    }
};

Shot Load(const fs::path& file) {
    Shot s;
    auto tex = engine::DecodeImageFile(file.string(), "shot");
    if (!tex) return s;
    s.width = tex->Width();
    s.height = tex->Height();
    s.rgba = tex->Pixels();
    return s;
}

class HomeScreenPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dravo_home_picture_" + std::to_string(getpid()));
        fs::remove_all(dir);
        CommandResult first = RunCommand(std::string(DRAVO_BINARY) + " --headless --autoplay --song 1001 --data-dir " +
                                         (dir / "data").string());
        ASSERT_EQ(first.code, 0) << first.out;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(HomeScreenPictureTest, TheSongListAndTheSearchPageShowTheirTextsAndCovers) {
    std::ofstream(dir / "steps.txt") << "wait-for MusicListScroller\n# the chat toast shows for 3 s over the title\nwait 4\nshot " << (dir / "home.png").string()
                                     << "\ntap SearchBtn\nwait-for SearchField\ntap SearchField\ntype circ\nkey Return\nwait 1.5\n"
                                     << "shot " << (dir / "search.png").string() << "\n";
    CommandResult r = RunCommand("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(DRAVO_BINARY) + " --script " +
                                 (dir / "steps.txt").string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    if (r.code != 0 && r.out.find("OpenGL") != std::string::npos) GTEST_SKIP() << "no OpenGL here: " << r.out;
    ASSERT_EQ(r.code, 0) << r.out;
    if (const char* keep = std::getenv("DRAVO_TEST_SHOTS"); keep && *keep)
        for (const char* name : {"home.png", "search.png"})
            fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);

    const Shot home = Load(dir / "home.png");
    ASSERT_TRUE(home.Loaded());
    EXPECT_GT(home.Bright(0.04f, 0.02f, 0.26f, 0.07f), 150) << "the title bar's game name";
    EXPECT_GT(home.Bright(0.22f, 0.30f, 0.62f, 0.86f), 2000) << "song names and singers down the list";
    EXPECT_GT(home.VariedLines(0.09f, 0.30f, 0.175f, 0.86f), 30) << "covers in the rows' discs";

    const Shot search = Load(dir / "search.png");
    ASSERT_TRUE(search.Loaded());
    EXPECT_GT(search.Bright(0.22f, 0.22f, 0.55f, 0.26f), 150) << "the found song's name";
    EXPECT_GT(search.Bright(0.2f, 0.11f, 0.35f, 0.15f), 40) << "the typed text in the field";
    EXPECT_GT(search.VariedLines(0.09f, 0.22f, 0.175f, 0.31f), 20) << "the found song's cover";
    EXPECT_LT(search.Bright(0.22f, 0.34f, 0.62f, 0.85f), 50) << "nothing else is found";
}
