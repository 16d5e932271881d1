/*
 * Feeds small JSON texts to GameDataMgr's parsers and checks the lookups, the theme draw, the
 * tuning values and the run counters, then loads the packaged tables and follows their
 * cross-references. Tables have to be parsed before a lookup or draw can find a row. Results also
 * depend on other singletons: guide progress comes from PlayerDataMgr, the song's tempo from
 * MusicListDataMgr, and notifications go out through EventManager.
 */
#include <fstream>
#include <set>
#include <sstream>

#include "TestSupport.h"
#include "core/Tools.h"
#include "data/GameDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "data/PlayerDataMgr.h"

using namespace dravo;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class GameDataMgrTest : public WorldTest {
protected:
    GameDataMgr& Data() { return *GameDataMgr::Instance(); }
    // Builds a theme table in the given order, duplicates included, with each scene id 100 above
    // the theme id: {1, 2} gives [{"id":1,"scene_id":101},{"id":2,"scene_id":102}]. A comma goes
    // in once the text is longer than its opening bracket.
    static std::string Themes(std::initializer_list<int> ids) {
        std::string s = "[";
        for (int id : ids) s += (s.size() > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                                ",\"scene_id\":" + std::to_string(id + 100) + "}";
        return s + "]";
    }
    // A target for bound actions; n tells how many times the action ran.
    struct Counter {
        int n = 0;
        void On() { ++n; }
    };
};

// A file that cannot be opened gives an empty text, which the table parsers log as an error, so a
// missing asset does not pass unnoticed there.
std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(DRAVO_TEST_ASSETS) + "/tables/" + name + ".json");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST_F(GameDataMgrTest, EmptyTextsGiveEmptyTablesWithTheirLines) {
    // Member pointers let one loop drive each parser with the same bad texts: empty, cut off,
    // trailing characters, and control bytes.
    struct Case {
        void (GameDataMgr::*parse)(const std::string&);
        const char* line;
    };
    const Case cases[] = {
        {&GameDataMgr::OnInitGameResTable, "资源管理表读取失败"}, {&GameDataMgr::OnInitSceneTable, "场景资源表读取失败"},
        {&GameDataMgr::OnInitNoteTable, "音符资源表读取失败"},   {&GameDataMgr::OnInitPropTable, "音符资源表读取失败"},
        {&GameDataMgr::OnInitEffectTable, "音符资源表读取失败"}, {&GameDataMgr::OnInitLineData, "音符资源表读取失败"},
    };
    for (const Case& c : cases)
        for (const char* text : {"", "[{\"id\":1", "{\"not\":\"a list\"}x", "\x01\x02"}) {
            // A new capture for each text, so a line logged by an earlier round cannot satisfy
            // this check.
            LogCapture log;
            (Data().*c.parse)(text);
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.line << " for «" << text << "»";
        }
    EXPECT_TRUE(Data().ResTableList().empty());
    EXPECT_TRUE(Data().NoteTable().empty());
    EXPECT_TRUE(Data().LineData().data.empty());

    LogCapture log;
    Data().OnGetGameConfigTable("");
    // With no configuration the built-in values stay in force.
    EXPECT_EQ(Data().DefaultSceneId(), 50001);
    EXPECT_EQ(Data().DiamondBonus(), 10);
    EXPECT_TRUE(log.Lines().empty()) << "an empty configuration is not an error";
}

TEST_F(GameDataMgrTest, RowsReadKeysInAnyCaseAndColoursDefaultTheirAlpha) {
    // The keys "ID" and "FogEndDistance" differ in case from the fields they fill. The colour list
    // stays one flat run of eight numbers.
    Data().OnInitSceneTable(R"([{"ID":7,"renderSettings":[{"fogColor":[0.1,0.2,0.3],"FogEndDistance":40,
        "changeList":[{"objName":"Road","colorList":[1,0,0,1,0,0,1,1]}]}]}])");
    ASSERT_EQ(Data().SceneTable().size(), 1u);
    const SceneResTable& s = Data().SceneTable()[0];
    EXPECT_EQ(s.id, 7);
    ASSERT_EQ(s.renderSettings.size(), 1u);
    EXPECT_FLOAT_EQ(s.renderSettings[0].FogComponent(3), 1.0f) << "three fog entries: opaque";
    EXPECT_FLOAT_EQ(s.renderSettings[0].fogEndDistance, 40.0f);
    EXPECT_EQ(s.renderSettings[0].changeList[0].colorList.size(), 8u);
    Data().OnInitNoteTable(R"([{"id":3,"NoteList":[{"showColor":[0.5,0.5,0.5]},{"showColor":[1,1,1,0.25]}]}])");
    const NoteTable* n = Data().OnGetNoteTableById(3);
    ASSERT_NE(n, nullptr);
    // Three components leave alpha at 1, while a fourth is taken as given, here 0.25.
    EXPECT_FLOAT_EQ(ColorFromList(n->NoteList[0].showColor).a, 1.0f);
    EXPECT_FLOAT_EQ(ColorFromList(n->NoteList[1].showColor).a, 0.25f);
    EXPECT_EQ(Data().OnGetNoteTableById(4), nullptr);
}

TEST_F(GameDataMgrTest, LookupsFindTheFirstRowAndLogOnlyForThemes) {
    // Id 2 stands in rows 1 and 2 on purpose; comparing addresses below proves that the earlier
    // row is returned, which equal contents could not show.
    Data().OnInitGameResTable(Themes({1, 2, 2}));
    Data().OnInitLineData(R"({"data":[{"key":5,"data":{"r":1,"g":0.5,"b":0,"a":1}}]})");
    ASSERT_NE(Data().GetGameResTableById(2), nullptr);
    EXPECT_EQ(Data().GetGameResTableById(2), &Data().ResTableList()[1]);
    ASSERT_NE(Data().GetLineData(5), nullptr);
    EXPECT_FLOAT_EQ(Data().GetLineData(5)->data.g, 0.5f);
    // Starts after the successful lookups. Four misses follow and one line is expected, so the
    // prop, effect and line lookups stay silent.
    LogCapture log;
    EXPECT_EQ(Data().GetGameResTableById(9), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "查找的id:9,在配表中没有找到。"));
    EXPECT_EQ(Data().GetPropTable(9), nullptr);
    EXPECT_EQ(Data().GetEffectTable(9), nullptr);
    EXPECT_EQ(Data().GetLineData(9), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(GameDataMgrTest, GuideLevelsUseTheDefaultThemeAndLaterOnesNeverRepeat) {
    Data().OnInitGameResTable(Themes({1, 50001, 3}));
    // Only the default theme's scene, 50001 + 100 = 50101, gets a row; themes 1 and 3 point at
    // scenes 101 and 103, which have none.
    Data().OnInitSceneTable(R"([{"id":50101}])");
    Data().OnGetGameConfigTable(R"({"default_scene":50001,"diamond_bonus":10})");
    Counter done;
    // Five rounds, because one could hit the default by luck: an even draw among three themes
    // would do so five times running in 1 of 243 tries.
    for (int i = 0; i < 5; ++i) {
        Data().GetRandomGameResTable(engine::Action<>::Bind<&Counter::On>(&done));
        EXPECT_EQ(Data().CurGameResTableId(), 50001) << "guide not finished";
    }
    // The callback ran once per call.
    EXPECT_EQ(done.n, 5);
    EXPECT_EQ(Data().CurSceneId(), 50101);
    ASSERT_NE(Data().SceneResTable(), nullptr);

    // A nonzero guide value ends the guide stage, and draws are random from here on.
    PlayerDataMgr::Instance()->GetPlayerData().guide = 1;
    // A fixed seed gives the same sequence of draws on every run.
    Tools::SetSeed(7);
    std::set<int> seen;
    // Starts from the guide's theme, 50001, so the first random draw has to differ from it too.
    int last = Data().CurGameResTableId();
    for (int i = 0; i < 60; ++i) {
        Data().GetRandomGameResTable();
        EXPECT_NE(Data().CurGameResTableId(), last) << "the theme changes from one level to the next";
        last = Data().CurGameResTableId();
        seen.insert(last);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 50001, 3}));
    // This needs the sixtieth draw to be theme 1 or 3, since 50001 does have a scene row. The seed
    // settles which theme comes last, so another seed or another number of rounds can change this
    // result.
    EXPECT_EQ(Data().SceneResTable(), nullptr) << "a scene id with no row leaves no scene row";
}

TEST_F(GameDataMgrTest, NoDefaultThemeMeansARandomOneEvenDuringTheGuide) {
    Data().OnInitGameResTable(Themes({1, 2, 3}));
    // Zero switches the default theme off, so the draw is random although the guide has not been
    // finished.
    Data().OnGetGameConfigTable(R"({"default_scene":0})");
    Tools::SetSeed(3);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        Data().GetRandomGameResTable();
        seen.insert(Data().CurGameResTableId());
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(GameDataMgrTest, OneThemeTablesAndUnknownDefaultsStillGiveATheme) {
    Data().OnInitGameResTable(Themes({4}));
    // No theme has id 99, so the configured default cannot be used.
    Data().OnGetGameConfigTable(R"({"default_scene":99})");
    Data().GetRandomGameResTable();
    EXPECT_EQ(Data().CurGameResTableId(), 4) << "an unknown default falls back to the draw";
    // The rule against repeats gives way here: leaving out the current theme would leave nothing
    // to draw from.
    Data().GetRandomGameResTable();
    EXPECT_EQ(Data().CurGameResTableId(), 4) << "the only theme is kept";
    ASSERT_NE(Data().CurGameResTable(), nullptr);
    // Parsing an empty text clears the earlier rows, and the next draw then clears the current
    // theme as well.
    Data().OnInitGameResTable("");
    Data().GetRandomGameResTable();
    EXPECT_EQ(Data().CurGameResTable(), nullptr) << "no themes, no theme";
}

TEST_F(GameDataMgrTest, TuningSettersClampAndNegate) {
    struct Case {
        void (GameDataMgr::*set)(float);
        float (GameDataMgr::*get)() const;
        float in, out;
    };
    // Each row gives a setter, its getter, the input and the expected result. The speed-up offset
    // is held to 2 through 15, so 1 becomes 2, 20 becomes 15 and 7 passes. The lerp is held to 1
    // through 30. Gravity is given as a positive size and stored negated.
    const Case cases[] = {
        {&GameDataMgr::OnChangeSpeedUpOffset, &GameDataMgr::NoteInitSpeedUp, 1, 2},
        {&GameDataMgr::OnChangeSpeedUpOffset, &GameDataMgr::NoteInitSpeedUp, 20, 15},
        {&GameDataMgr::OnChangeSpeedUpOffset, &GameDataMgr::NoteInitSpeedUp, 7, 7},
        {&GameDataMgr::OnChangeUpLerp, &GameDataMgr::UpLerp, 0.5f, 1},
        {&GameDataMgr::OnChangeUpLerp, &GameDataMgr::UpLerp, 40, 30},
        {&GameDataMgr::OnSetMaxGravity, &GameDataMgr::MaxGravity, 60, -60},
        {&GameDataMgr::OnChangeBPM, &GameDataMgr::BPM, 90, 90},
    };
    for (const Case& c : cases) {
        (Data().*c.set)(c.in);
        EXPECT_FLOAT_EQ((Data().*c.get)(), c.out) << c.in;
    }
}

TEST_F(GameDataMgrTest, DerivedValuesFollowTheTuningAndTheSong) {
    EXPECT_FLOAT_EQ(Data().NoteMoveSpeed(), 4.5f) << "no song: the default tempo";
    EXPECT_FLOAT_EQ(Data().SpeedUpTime(), 0.2f);
    EXPECT_FLOAT_EQ(Data().UpLerpOne(), 24.0f);
    EXPECT_EQ(Data().DestroyPos(), glm::vec2(-6.0f, -0.25f));
    // Song 1 has a tempo of 0, which is treated as no tempo, so its speed equals the one without a
    // song. The faster song 2 gives a smaller value, 3.6 instead of 4.5.
    MusicListDataMgr::Instance()->OnInit(R"([{"id":1,"bpm":0},{"id":2,"bpm":150}])");
    MusicListDataMgr::Instance()->OnChangeCurMusicData(1);
    EXPECT_FLOAT_EQ(Data().NoteMoveSpeed(), 4.5f) << "a song without tempo";
    MusicListDataMgr::Instance()->OnChangeCurMusicData(2);
    EXPECT_FLOAT_EQ(Data().NoteMoveSpeed(), 3.6f);
}

TEST_F(GameDataMgrTest, RunCountersAndTheirEvents) {
    // One counter per event, so a broadcast of the wrong event shows up as a wrong count.
    Counter color, music, life, maxLife;
    EventManager::OnChangeColor.AddEventHandler(engine::Action<>::Bind<&Counter::On>(&color));
    EventManager::OnPlayMusicLineNotify.AddEventHandler(engine::Action<>::Bind<&Counter::On>(&music));
    EventManager::OnChangeLife.AddEventHandler(engine::Action<>::Bind<&Counter::On>(&life));
    EventManager::OnChangeMaxLifeNum.AddEventHandler(engine::Action<>::Bind<&Counter::On>(&maxLife));

    std::vector<int> indices;
    for (int i = 0; i < 4; ++i) {
        Data().OnChangeColorIndex();
        indices.push_back(Data().ColorIndex());
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(color.n, 4) << "the wrap to 0 broadcasts too";

    std::vector<int> stars;
    for (int i = 0; i < 4; ++i) {
        Data().OnChangeStarNum();
        stars.push_back(Data().StarNum());
    }
    // The fourth call leaves the number at its ceiling of 3.
    EXPECT_EQ(stars, (std::vector<int>{1, 2, 3, 3}));
    // Four star changes broadcast this event only once.
    EXPECT_EQ(music.n, 1);

    Data().SetMaxLife(3);
    Data().SetLife(3);
    Data().OnChangeLife();
    EXPECT_EQ(Data().CurLife(), 2);
    // SetLife and OnChangeLife each broadcast, which makes two; the second also took one life,
    // from 3 to 2.
    EXPECT_EQ(life.n, 2);
    EXPECT_EQ(maxLife.n, 1);

    Data().OnChangeMusicScore(150);
    // There is no separate reset here: adding the negative of the current score, -150, brings it
    // back to 0.
    Data().OnChangeMusicScore(-Data().MusicScore());
    EXPECT_EQ(Data().MusicScore(), 0);
    // True adds one and false sets the number back to 0. OnChangeAddDiamondNum below reads its
    // flag the other way round: false adds and true clears.
    Data().OnChangeUnbelievableNum(true);
    Data().OnChangeUnbelievableNum(true);
    EXPECT_EQ(Data().UnbelievableNum(), 2);
    Data().OnChangeUnbelievableNum(false);
    EXPECT_EQ(Data().UnbelievableNum(), 0);
    Data().OnChangeAddDiamondNum(false);
    EXPECT_EQ(Data().AddDiamondNum(), 1);
    Data().OnChangeAddDiamondNum(true);
    EXPECT_EQ(Data().AddDiamondNum(), 0);
}

TEST_F(GameDataMgrTest, ThePackagedTablesParseAndHangTogether) {
    // Opened before the first table loads, so the error count covers all seven files.
    LogCapture log;
    Data().OnInitGameResTable(ReadAsset("game_res"));
    Data().OnInitSceneTable(ReadAsset("ScenesTable"));
    Data().OnInitNoteTable(ReadAsset("Note"));
    Data().OnInitPropTable(ReadAsset("Prop"));
    Data().OnInitEffectTable(ReadAsset("Effect"));
    Data().OnInitLineData(ReadAsset("StripeColors"));
    Data().OnGetGameConfigTable(ReadAsset("game_config"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    ASSERT_GE(Data().ResTableList().size(), 4u);
    EXPECT_NE(Data().GetGameResTableById(50001), nullptr);
    // Following each theme's ids into the other tables catches a row that was removed or
    // renumbered while a theme still points at it.
    for (const GameResTable& theme : Data().ResTableList()) {
        EXPECT_NE(Data().OnGetNoteTableById(theme.normal_note_id), nullptr) << theme.id;
        EXPECT_NE(Data().OnGetNoteTableById(theme.long_note_id), nullptr) << theme.id;
        EXPECT_NE(Data().OnGetNoteTableById(theme.barrier_note_id), nullptr) << theme.id;
        for (int key : theme.music_line_id) EXPECT_NE(Data().GetLineData(key), nullptr) << theme.id;
        for (int fx : theme.note_unbelievable_fx_id) EXPECT_NE(Data().GetEffectTable(fx), nullptr) << theme.id;
        EXPECT_GE(theme.road_light_id.size(), 2u);
    }
    for (int prop : {30001, 30002, 30003}) EXPECT_NE(Data().GetPropTable(prop), nullptr);
}
