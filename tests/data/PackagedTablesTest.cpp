// Checks the packaged tables for the mistakes that break a level or a screen at run time:
// dangling ids between tables, per-colour lists that are not three long, colours off the 0..1 scale,
// skins and chat texts the store and the chat room rely on.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

using nlohmann::json;

// Maps a table name to its file, for example "Note" to tables/Note.json under the assets directory
// set at build time. The language test also calls it to see whether its table exists before
// loading it.
std::filesystem::path TablePath(const std::string& asset) {
    return std::filesystem::path(DRAVO_TEST_ASSETS) / "tables" / (asset + ".json");
}

json Load(const std::string& asset) {
    std::ifstream in(TablePath(asset));
    EXPECT_TRUE(in.good()) << asset;
    // The last argument turns exceptions off, so broken text gives a discarded value instead of a
    // throw. The checks here don't stop the caller: a caller that needs a certain root type has to
    // assert it itself, as the first test does.
    json doc = json::parse(in, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << asset << " is not valid JSON";
    return doc;
}

// Rows by id; fails on a duplicate id, because every lookup takes the first match.
std::map<int, json> ById(const json& rows, const std::string& asset) {
    // emplace leaves an existing entry alone, so the first row of a repeated id is the one kept,
    // and the map ends up smaller than the table. A row without an id is filed under 0.
    std::map<int, json> out;
    for (const auto& row : rows) {
        EXPECT_TRUE(row.contains("id")) << asset << ": row without id";
        int id = row.value("id", 0);
        EXPECT_TRUE(out.emplace(id, row).second) << asset << ": duplicate id " << id;
    }
    return out;
}

// Both size limits are inclusive, as are 0.0 and 1.0. The assertions leave just this helper, so
// the calling test goes on with its next check after a failure. It also serves plain number lists,
// such as alphas and the eight values of a double colour.
void ExpectColour(const json& c, size_t minSize, size_t maxSize, const std::string& where) {
    ASSERT_TRUE(c.is_array()) << where;
    EXPECT_GE(c.size(), minSize) << where;
    EXPECT_LE(c.size(), maxSize) << where;
    for (const auto& v : c) {
        ASSERT_TRUE(v.is_number()) << where;
        EXPECT_GE(v.get<double>(), 0.0) << where;
        EXPECT_LE(v.get<double>(), 1.0) << where;
    }
}

// What one table must look like at its root. Array tables also get the row minimum and the unique
// id check; object tables have no rows to count.
struct TableCase {
    const char* asset;
    bool isArray;
    size_t minRows;  // for the object tables: none
};

// The numbers are minimums, so adding rows needs no change here. The language table is not listed
// because a tree may lack it; its own test skips in that case.
const TableCase kTables[] = {
    {"game_res", true, 4},     {"ScenesTable", true, 4},          {"Note", true, 12},
    {"Prop", true, 5},         {"Effect", true, 3},               {"StripeColors", false, 0},
    {"game_config", false, 0}, {"actor", true, 12},               {"chat_greeting_table", true, 12},
    {"chat_conversation_table", true, 20},
};

TEST(PackagedTablesTest, EveryTableParsesWithItsRootAndUniqueIds) {
    for (const auto& tc : kTables) {
        SCOPED_TRACE(tc.asset);
        json doc = Load(tc.asset);
        // Both assertions are needed. A discarded document is neither array nor object, so for an
        // object table the first one holds (false equals false) and the second one stops the test.
        ASSERT_EQ(doc.is_array(), tc.isArray);
        ASSERT_EQ(doc.is_object(), !tc.isArray);
        if (tc.isArray) {
            EXPECT_GE(doc.size(), tc.minRows);
            // A repeated id shrinks the map: 12 rows with one id used twice give 11 entries, which
            // no longer matches the table.
            EXPECT_EQ(ById(doc, tc.asset).size(), doc.size());
        }
    }
}

// Loads the tables a theme points into, indexes them by id, then follows the references of each
// theme. A reference left out reads as 0 and fails unless the target table really has a row 0.
TEST(PackagedTablesTest, ThemesReferenceExistingRowsWithOneEntryPerColour) {
    auto themes = Load("game_res");
    auto scenes = ById(Load("ScenesTable"), "ScenesTable");
    auto notes = ById(Load("Note"), "Note");
    auto props = ById(Load("Prop"), "Prop");
    auto effects = ById(Load("Effect"), "Effect");
    auto stripes = Load("StripeColors");
    std::set<int> lineKeys;
    for (const auto& line : stripes.at("data")) {
        EXPECT_TRUE(lineKeys.insert(line.value("key", 0)).second) << "duplicate stripe key";
        const auto& c = line.at("data");
        // Stripe colours are stored as named components, so they are packed into an array to share
        // the range check. A missing component makes at() throw, which fails the test.
        ExpectColour(json::array({c.at("r"), c.at("g"), c.at("b"), c.at("a")}), 4, 4, "stripe colour");
    }
    auto config = Load("game_config");

    std::set<int> themeIds;
    for (const auto& t : themes) {
        int id = t.value("id", 0);
        SCOPED_TRACE("theme " + std::to_string(id));
        themeIds.insert(id);
        EXPECT_TRUE(scenes.count(t.value("scene_id", 0)));
        for (const char* key : {"normal_note_id", "long_note_id", "barrier_note_id"})
            EXPECT_TRUE(notes.count(t.value(key, 0))) << key;
        for (const char* key : {"normal_note_fx_id", "long_note_fx_id", "note_actor_fx_id",
                                "note_unbelievable_fx_id", "note_accent_fx_id"}) {
            // One effect per colour. size() of a bare number is 1, so a single id written where
            // the list belongs fails here as well.
            ASSERT_EQ(t.at(key).size(), 3u) << key;
            for (const auto& fx : t.at(key)) EXPECT_TRUE(effects.count(fx.get<int>())) << key << " " << fx;
        }
        ASSERT_EQ(t.at("music_line_id").size(), 3u);
        for (const auto& key : t.at("music_line_id")) EXPECT_TRUE(lineKeys.count(key.get<int>())) << "stripe " << key;
        // The props controller sweeps the light whose position equals the new colour index.
        EXPECT_GE(t.at("road_light_id").size(), 2u);
        for (const auto& lightId : t.at("road_light_id")) {
            int light = lightId.get<int>();
            // This has to be an assertion: operator[] on the map below would quietly insert a null
            // row for an unknown light, and at() on that row would throw.
            ASSERT_TRUE(props.count(light)) << "road light " << light;
            EXPECT_EQ(props[light].at("matNames").size(), 2u) << "road light " << light;
        }
    }
    EXPECT_TRUE(themeIds.count(50001)) << "the guide's theme";
    // Despite its name, default_scene is matched against theme ids, not against the ids of
    // ScenesTable.
    EXPECT_TRUE(themeIds.count(config.value("default_scene", 0)));
    EXPECT_GT(config.value("diamond_bonus", 0), 0);
}

TEST(PackagedTablesTest, SceneRowsHaveThreeColourSetsWithBackdropsAndValidColours) {
    // The loop keeps the temporary document alive because it iterates over the returned value
    // itself. Chaining a call such as .at() onto Load here could leave it iterating over a
    // destroyed object.
    for (const auto& scene : Load("ScenesTable")) {
        const auto& sets = scene.at("renderSettings");
        ASSERT_EQ(sets.size(), 3u) << "scene " << scene.value("id", 0);
        for (size_t i = 0; i < sets.size(); ++i) {
            const auto& s = sets[i];
            std::string where = "scene " + std::to_string(scene.value("id", 0)) + " set " + std::to_string(i);
            SCOPED_TRACE(where);
            ExpectColour(s.at("fogColor"), 3, 4, "fogColor");
            ExpectColour(s.at("skyBoxColor"), 3, 4, "skyBoxColor");
            // Strictly less, so a row that leaves out both distances fails too: it reads as 0 < 0.
            EXPECT_LT(s.value("fogStartDistance", 0.0), s.value("fogEndDistance", 0.0));
            EXPECT_GE(s.value("haloStrength", -1.0), 0.0);
            // Declared inside the loop, so a name must be unique within one colour set but may
            // come back in the next.
            std::set<std::string> names;
            for (const auto& change : s.at("changeList")) {
                std::string name = change.value("objName", "");
                EXPECT_TRUE(names.insert(name).second) << "duplicate " << name;
                // 4 values: a sprite's colour; 8: a mesh's _Color and _SnowColor.
                size_t n = change.at("colorList").size();
                EXPECT_TRUE(n == 0 || n == 4 || n == 8) << name;
                if (n > 0) ExpectColour(change.at("colorList"), n, n, name);
                // Other objects may have an empty material list, but a name that is listed must
                // not be blank. The backdrops are held to more below.
                for (const auto& mat : change.at("matList")) EXPECT_FALSE(mat.get<std::string>().empty()) << name;
            }
            // A colour change without a backdrop entry stops half-way.
            for (const char* backdrop : {"Backdrop", "Backdrop_1"}) {
                auto it = std::find_if(s.at("changeList").begin(), s.at("changeList").end(),
                                       [&](const json& c) { return c.value("objName", "") == backdrop; });
                // Guards the dereference on the next line; a missing backdrop would leave the
                // iterator at the end.
                ASSERT_NE(it, s.at("changeList").end()) << backdrop;
                EXPECT_FALSE(it->at("matList").empty()) << backdrop;
            }
        }
    }
}

TEST(PackagedTablesTest, PlatformColoursHaveOneEntryPerColourSet) {
    for (const auto& note : Load("Note")) {
        std::string where = "note " + std::to_string(note.value("id", 0));
        EXPECT_FALSE(note.value("PedalRoundMat", "").empty()) << where;
        for (const char* list : {"NoteList", "NoteClickList"}) {
            ASSERT_EQ(note.at(list).size(), 3u) << where << " " << list;
            for (const auto& c : note.at(list)) {
                ExpectColour(c.at("showColor"), 3, 4, where + " showColor");
                ExpectColour(c.at("showEmissionColor"), 3, 4, where + " showEmissionColor");
            }
        }
    }
}

TEST(PackagedTablesTest, PropsAndEffectsAreUsable) {
    auto props = ById(Load("Prop"), "Prop");
    // The pooled pickups and the road-light template: diamond, star, road light.
    ASSERT_TRUE(props.count(30001) && props.count(30002) && props.count(30003));
    // The default is -1 because 0 is a valid type; with a default of 0 a row without "t" would
    // pass.
    EXPECT_EQ(props[30001].value("t", -1), 0);
    EXPECT_EQ(props[30002].value("t", -1), 1);
    for (const auto& [id, p] : props) {
        if (id == 30001 || id == 30002) continue;
        EXPECT_GE(p.value("t", -1), 2) << id;  // Road .. Road7
        EXPECT_LE(p.value("t", -1), 9) << id;
    }

    // regex_match must cover the whole string: "#FFCC00" and "#FFCC0080" pass, while "FFCC00" and
    // "#FFF" fail.
    const std::regex htmlColour("#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})");
    for (const auto& fx : Load("Effect")) {
        std::string where = "effect " + std::to_string(fx.value("id", 0));
        EXPECT_GT(fx.value("t", 0), 0) << where;  // template "Fx_" + t
        ASSERT_FALSE(fx.at("gradient").empty()) << where;
        for (const auto& g : fx.at("gradient")) {
            EXPECT_FALSE(g.value("name", "").empty()) << where;
            ASSERT_EQ(g.at("ParticleColorList").size(), 2u) << where;  // start colour, colour over lifetime
            for (const auto& pc : g.at("ParticleColorList")) {
                int state = pc.value("State", -1);
                EXPECT_TRUE(state == 0 || state == 1) << where;
                // State 0 gets by with one colour, while state 1 needs at least two, plus an alpha
                // list of two to eight values checked below.
                EXPECT_GE(pc.at("ColorList").size(), state == 1 ? 2u : 1u) << where;
                for (const auto& c : pc.at("ColorList"))
                    EXPECT_TRUE(std::regex_match(c.get<std::string>(), htmlColour)) << where << " " << c;
                if (state == 1) ExpectColour(pc.at("AlphaList"), 2, 8, where + " alpha");
            }
        }
    }
}

TEST(PackagedTablesTest, SkinsCoverEveryGradeUnlockAndSpecialModel) {
    auto skins = ById(Load("actor"), "actor");
    ASSERT_TRUE(skins.count(10001)) << "skin of a new save";
    EXPECT_EQ(skins[10001].value("unlock_type", -1), 0);
    for (int special : {10012, 10013, 10014}) EXPECT_TRUE(skins.count(special)) << special;
    EXPECT_EQ(skins[10014].value("dayfree", 0), 1) << "10014 leads the holiday skins";

    // Collected over the whole table and compared as complete sets after the loop. This catches a
    // grade that no skin has as well as a stray value: a missing field enters as -1.
    std::set<int> levels, unlocks;
    bool diamondBonus = false, scoreBonus = false;
    for (const auto& [id, s] : skins) {
        SCOPED_TRACE("skin " + std::to_string(id));
        EXPECT_GE(id, 10001);
        EXPECT_FALSE(s.value("name", "").empty());
        levels.insert(s.value("level", -1));
        int unlock = s.value("unlock_type", -1);
        unlocks.insert(unlock);
        if (unlock == 0) EXPECT_EQ(s.value("unlock_num", -1), 0);
        else EXPECT_GT(s.value("unlock_num", 0), 0);
        // Diamonds pay (bonus / 100 + 1) in whole numbers: only whole hundreds keep the promise shown.
        int db = s.value("diamond_bonus", -1);
        // For example, 250 / 100 + 1 is 3 in whole numbers, the same payout as a bonus of 200, so
        // the extra 50 would be lost.
        EXPECT_TRUE(db >= 0 && db % 100 == 0) << db;
        EXPECT_GE(s.value("score_bonus", -1), 0);
        EXPECT_TRUE(s.value("dayfree", -1) == 0 || s.value("dayfree", -1) == 1);
        diamondBonus |= db > 0;
        scoreBonus |= s.value("score_bonus", 0) > 0;
    }
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(unlocks, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(diamondBonus && scoreBonus);
}

// Text id -> source text of every chat row; fails on an id used twice.
std::map<int, std::string> ChatTextIds() {
    std::map<int, std::string> textIds;
    // Greetings, questions and answers go into one map, so an id shared between a greeting and an
    // answer counts as a duplicate, not just one repeated within a column.
    auto addText = [&](const json& row, const char* idKey, const char* textKey) {
        int id = row.value(idKey, 0);
        std::string text = row.value(textKey, "");
        EXPECT_FALSE(text.empty()) << idKey << " " << id;
        EXPECT_TRUE(textIds.emplace(id, text).second) << "text id used twice: " << id;
    };
    auto greetings = Load("chat_greeting_table");
    auto pairs = Load("chat_conversation_table");
    EXPECT_GE(greetings.size(), 12u);
    EXPECT_GE(pairs.size(), 20u);
    for (const auto& g : greetings) addText(g, "lang_id", "greet_str");
    for (const auto& p : pairs) {
        addText(p, "question_lang", "question");
        addText(p, "answer_lang", "answer");  // the room finds the answered row by this id
    }
    return textIds;
}

TEST(PackagedTablesTest, ChatTextsHaveDistinctTextIds) {
    auto ids = ChatTextIds();
    // 52 ids: 12 greetings plus a question and an answer for each of 20 pairs. A reused id would
    // also lower this count.
    EXPECT_GE(ids.size(), 12u + 2u * 20u);
}

TEST(PackagedTablesTest, ChatTextIdsResolveInTheLanguageTable) {
    if (!std::filesystem::exists(TablePath("Lang"))) GTEST_SKIP() << "no language table in this tree";
    auto lang = ById(Load("Lang"), "Lang");
    for (const auto& [id, text] : ChatTextIds()) {
        // Stops before operator[] below, which would otherwise insert an empty row for the unknown
        // id.
        ASSERT_TRUE(lang.count(id)) << "text id " << id << " (" << text << ") has no language row";
        EXPECT_FALSE(lang[id].value("EN", "").empty()) << id;
    }
}

}  // namespace
