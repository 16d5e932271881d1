// No template shows a fixed label: every text node a player can see either shows a row of the language
// table (LocalTextCommon or LocalTextMeshCommon beside it) or starts without words, its text set by
// code from data (a song's name, a number).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/text/ShapingTextMeasurer.h"

namespace fs = std::filesystem;

namespace {

// Walks the JSON templates under the test assets and collects each offending text node as a
// record, which the tests over the real templates turn into one failure apiece. Two recursive
// walkers share that record: one looks for labels that have words but no localisation beside them,
// the other for text boxes lower than a single line of their font. Both extend a slash-separated
// path as they descend, so a failure names the file and the node. Two further tests feed the first
// walker known input, to show that it reports what it should and nothing else.
struct FixedText {
    std::string where;  // template file / node path
    std::string text;
};

// Words: ASCII letters, or any character outside ASCII (every script's letters).
bool HasWords(const std::string& text) {
    // The bytes must be read as unsigned: where plain char is signed, a UTF-8 byte such as 0xD0,
    // which starts "Играть", would be negative and the test against 0x80 would miss it.
    for (unsigned char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80) return true;
    return false;
}

// Appends to out and never clears it, so one vector can gather the findings of many files. The
// path passed in is the parent's; the root gets an empty one, which gives "/P" for a root named P.
void Walk(const nlohmann::json& node, const std::string& path, const std::string& file, std::vector<FixedText>& out) {
    if (!node.is_object()) return;
    const std::string here = path + "/" + node.value("name", std::string("?"));
    bool localised = false;
    std::string shown;
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            const std::string type = c.value("type", std::string());
            if (type == "LocalTextCommon" || type == "LocalTextMeshCommon") localised = true;
            // Text that is missing or not a string leaves this empty, and so counts as having no
            // words.
            if (type == "Text" && c.contains("text") && c["text"].is_string()) shown = c["text"].get<std::string>();
        }
    // Decided only after all components are seen, because the localising component may come after
    // the Text it serves.
    if (!localised && HasWords(shown)) out.push_back({file + " " + here, shown});
    // Children are visited even below a localised node: a language row covers only the node that
    // carries it.
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) Walk(k, here, file, out);
}

nlohmann::json ReadTemplate(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // With exceptions turned off, malformed or empty input gives a discarded value instead of a
    // throw. Each caller has to check is_discarded() before using the result.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(TemplateTextsTest, NoTemplateShowsAFixedLabel) {
    std::vector<FixedText> fixed;
    // Looks only at files directly in the folder; subfolders are not entered.
    for (const auto& e : fs::directory_iterator(fs::path(DRAVO_TEST_ASSETS) / "templates")) {
        if (e.path().extension() != ".json") continue;
        nlohmann::json doc = ReadTemplate(e.path());
        ASSERT_FALSE(doc.is_discarded()) << e.path();
        Walk(doc, "", e.path().filename().string(), fixed);
    }
    // ADD_FAILURE does not stop the test, so a single run lists every fixed label.
    for (const FixedText& f : fixed)
        ADD_FAILURE() << f.where << " shows \"" << f.text << "\": give it a row of the language table, or leave it empty for code to fill";
}

// A packaged template with one label's localisation taken away is caught, and only that label.
TEST(TemplateTextsTest, ALabelLosingItsLanguageRowIsCaught) {
    nlohmann::json doc = ReadTemplate(fs::path(DRAVO_TEST_ASSETS) / "templates" / "SettlementPanel.json");
    ASSERT_FALSE(doc.is_discarded());
    std::vector<FixedText> before;
    Walk(doc, "", "SettlementPanel.json", before);
    // The untouched template has to pass first, otherwise a finding further down could not be put
    // down to the removed component.
    ASSERT_TRUE(before.empty());
    // ResultRect / TitleImageRect / TitleText
    nlohmann::json* title = nullptr;
    // The loops go by reference because title must point into doc itself. With copies, the removal
    // would not reach the tree that is walked again below.
    for (auto& section : doc["children"])
        if (section.value("name", "") == "ResultRect")
            for (auto& bar : section["children"])
                if (bar.value("name", "") == "TitleImageRect")
                    for (auto& label : bar["children"])
                        if (label.value("name", "") == "TitleText") title = &label;
    ASSERT_NE(title, nullptr);
    auto& comps = (*title)["components"];
    const size_t count = comps.size();
    // erase returns the iterator after the removed element, so the loop steps on by itself only
    // when nothing was erased.
    for (auto it = comps.begin(); it != comps.end();)
        it = it->value("type", "") == "LocalTextCommon" ? comps.erase(it) : it + 1;
    // Exactly one component went, so the label had one language row and nothing else was lost.
    ASSERT_EQ(comps.size(), count - 1);
    std::vector<FixedText> after;
    Walk(doc, "", "SettlementPanel.json", after);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].where, "SettlementPanel.json /SettlementPanel/ResultRect/TitleImageRect/TitleText");
}

// A text that cuts lines which do not fit its box (the default) shows nothing at all when its box is
// shorter than one line of its font: every such box, of a fixed height, takes at least one line.
void CutTexts(const nlohmann::json& node, const std::string& path, const std::string& file,
              const engine::ITextMeasurer& measurer, std::vector<FixedText>& out) {
    if (!node.is_object()) return;
    const std::string here = path + "/" + node.value("name", std::string("?"));
    const nlohmann::json rect = node.value("rect", nlohmann::json::object());
    // A node without anchors counts as anchored at its centre, and a missing anchorMax repeats
    // anchorMin, so such a node has a fixed height.
    const nlohmann::json anchorMin = rect.value("anchorMin", nlohmann::json::array({0.5, 0.5}));
    const nlohmann::json anchorMax = rect.value("anchorMax", anchorMin);
    const nlohmann::json size = rect.value("sizeDelta", nlohmann::json::array({100, 100}));
    // Only when both vertical anchors agree is the height simply sizeDelta[1]: anchors 0.5 and 0.5
    // with a size of [100, 40] give a box 40 high. With anchors 0 and 1 the height depends on the
    // parent, and the node's texts are not measured.
    const bool fixedHeight = anchorMin.size() == 2 && anchorMax.size() == 2 && anchorMin[1] == anchorMax[1];
    if (auto comps = node.find("components"); fixedHeight && comps != node.end() && comps->is_array())
        for (const auto& c : *comps) {
            // Best-fit text is skipped because its size is not fixed by fontSize.
            if (c.value("type", std::string()) != "Text" || c.value("bestFit", false)) continue;
            if (c.value("verticalOverflow", std::string("Truncate")) == "Overflow") continue;
            const float line = measurer.LineHeight(c.value("font", std::string("Default")), c.value("fontSize", 14)) *
                               c.value("lineSpacing", 1.0f);
            // The small margin absorbs float rounding: a line of 30.0005 fits a box of 30, while
            // one of 30.01 is reported.
            if (line > size[1].get<float>() + 1e-3f)
                out.push_back({file + " " + here, std::to_string(line) + " > " + size[1].dump()});
        }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const auto& k : *kids) CutTexts(k, here, file, measurer, out);
}

TEST(TemplateTextsTest, EveryTextBoxHoldsALineOfItsFont) {
    const engine::ShapingTextMeasurer measurer;
    std::vector<FixedText> cut;
    for (const auto& e : fs::directory_iterator(fs::path(DRAVO_TEST_ASSETS) / "templates")) {
        if (e.path().extension() != ".json") continue;
        nlohmann::json doc = ReadTemplate(e.path());
        ASSERT_FALSE(doc.is_discarded()) << e.path();
        CutTexts(doc, "", e.path().filename().string(), measurer, cut);
    }
    for (const FixedText& f : cut)
        ADD_FAILURE() << f.where << ": one line is " << f.text << " tall; its text would not show (let it overflow)";
}

TEST(TemplateTextsTest, TheCheckSeesWordsInEveryScriptButNotNumbers) {
    // One letter is enough to make words, hence "X1"; digits and punctuation alone, as in "00:00",
    // do not.
    for (const char* words : {"PLAY", "العب", "เล่น", "खेलें", "プレイ", "Играть", "X1"}) EXPECT_TRUE(HasWords(words)) << words;
    for (const char* data : {"", "0", "+ 7", "1.0.0", "00:00", "/", "%"}) EXPECT_FALSE(HasWords(data)) << data;
    std::vector<FixedText> found;
    // A has words and no language row, B has a row listed after its Text, and C is empty, so only
    // A may be reported.
    Walk(nlohmann::json::parse(R"({"name":"P","children":[
        {"name":"A","components":[{"type":"Text","text":"Close"}]},
        {"name":"B","components":[{"type":"Text","text":"Close"},{"type":"LocalTextCommon","m_LangId":1003}]},
        {"name":"C","components":[{"type":"Text","text":""}]}]})"),
         "", "T.json", found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].where, "T.json /P/A");
}

}  // namespace
