// No template shows a fixed label: every text node a player can see either shows a row of the language
// table (LocalTextCommon or LocalTextMeshCommon beside it) or starts without words, its text set by
// code from data (a song's name, a number). The labels listed as pending are those of templates whose
// screens are being reworked elsewhere; each must be localised there and then leave the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct FixedText {
    std::string where;  // template file / node path
    std::string text;
};

// Words: ASCII letters, or any character outside ASCII (every script's letters).
bool HasWords(const std::string& text) {
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) return true;
    return false;
}

void Walk(const nlohmann::json& node, const std::string& path, const std::string& file, std::vector<FixedText>& out) {
    if (!node.is_object()) return;
    const std::string here = path + "/" + node.value("name", std::string("?"));
    bool localised = false;
    std::string shown;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.value("type", std::string());
            if (type == "LocalTextCommon" || type == "LocalTextMeshCommon") localised = true;
            if (type == "Text" && c.contains("text") && c["text"].is_string()) shown = c["text"].get<std::string>();
        }
    if (!localised && HasWords(shown)) out.push_back({file + " " + here, shown});
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) Walk(k, here, file, out);
}

// Fixed today, in templates written by generators or by hand that other work is changing now.
const std::set<std::string> kPending = {
    // Placeholders the screens overwrite from data at once; the templates should start them empty.
    "LoadingPanel.json /LoadingPanel/Bottom/ProgressNum",
    "MusicLoadPanel.json /MusicLoadPanel/Info/ProgressNumText",
    "PlayingPanel.json /PlayingPanel/PlayingPanelTextObj/PrefectNumText",
    "PlayingPanel.json /PlayingPanel/ReadyPanelTextObj/ReadyTitleTextObj/BestScoreText",
    // Labels of the settlement and its rows (tools/gen_settlement_templates.py).
    "SettlementDailySongItem.json /SettlementDailySongItem/BgRect/PlayBtn/PlayText",
    "SettlementDailySongItem.json /SettlementDailySongItem/BgRect/DailyCaption",
    "SettlementPanel.json /SettlementPanel/ResultRect/TitleImageRect/TitleText",
    "SettlementPanel.json /SettlementPanel/ResultRect/ScoreCaption",
    "SettlementPanel.json /SettlementPanel/ResultRect/NewRect/NewText",
    "SettlementPanel.json /SettlementPanel/ResultRect/BestRect/BestCaption",
    "SettlementPanel.json /SettlementPanel/SettlementSongScroll/SongListTitle/SongListTitleText",
    "SettlementPanel.json /SettlementPanel/ButtonBar/BackHomeBtn/Caption",
    "SettlementPanel.json /SettlementPanel/ButtonBar/NextMiddleBtn/Caption",
    "SettlementPanel.json /SettlementPanel/ButtonBar/AdNextMiddleBtn/Caption",
    "SettlementPanel.json /SettlementPanel/ButtonBar/AdNextMiddleBtn/AdBadge/AdText",
    "SettlementPanel.json /SettlementPanel/ButtonBar/RetryBtn/Caption",
    "SettlementSongItem.json /SettlementSongItem/BgRect/PlayBtn/PlayText",
    "SettlementSongItem.json /SettlementSongItem/BgRect/HotRect/HotText",
};

TEST(TemplateTextsTest, NoTemplateShowsAFixedLabel) {
    std::vector<FixedText> fixed;
    for (const auto& e : fs::directory_iterator(fs::path(DRAVO_TEST_ASSETS) / "templates")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << e.path();
        Walk(doc, "", e.path().filename().string(), fixed);
    }
    std::set<std::string> stillPending;
    for (const FixedText& f : fixed) {
        if (kPending.count(f.where)) {
            stillPending.insert(f.where);
            continue;
        }
        ADD_FAILURE() << f.where << " shows \"" << f.text << "\": give it a row of the language table, or leave it empty for code to fill";
    }
    for (const std::string& p : kPending)
        EXPECT_TRUE(stillPending.count(p)) << p << " is localised or gone now: take it off the pending list";
}

TEST(TemplateTextsTest, TheCheckSeesWordsInEveryScriptButNotNumbers) {
    for (const char* words : {"PLAY", "العب", "เล่น", "खेलें", "プレイ", "Играть", "X1"}) EXPECT_TRUE(HasWords(words)) << words;
    for (const char* data : {"", "0", "+ 7", "1.0.0", "00:00", "/", "%"}) EXPECT_FALSE(HasWords(data)) << data;
    std::vector<FixedText> found;
    Walk(nlohmann::json::parse(R"({"name":"P","children":[
        {"name":"A","components":[{"type":"Text","text":"Close"}]},
        {"name":"B","components":[{"type":"Text","text":"Close"},{"type":"LocalTextCommon","m_LangId":1003}]},
        {"name":"C","components":[{"type":"Text","text":""}]}]})"),
         "", "T.json", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].where, "T.json /P/A");
}

}  // namespace
