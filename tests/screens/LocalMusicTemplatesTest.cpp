// The device-music templates: what is committed is what the generator writes, and every fixed label
// in them is a row of the language table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
// Names without ".json", used for the committed files and for the generator's output alike. A new
// template is checked by the first two tests once it is added here.
const char* const kTemplates[] = {"LocalSearchPanel", "OpenLocalPanelItem", "LocalMusicItem"};

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last argument turns parse exceptions off: broken or empty text gives a discarded value,
// which is not an object.
nlohmann::json Template(const std::string& name) {
    return nlohmann::json::parse(ReadFile(fs::path(DRAVO_TEST_ASSETS) / "templates" / (name + ".json")), nullptr, false);
}

// Visits a node before its children, depth first. A node without "children" counts as a leaf; the
// node itself must be an object, since value() throws on other kinds.
void EachNode(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& visit) {
    visit(node);
    for (const nlohmann::json& child : node.value("children", nlohmann::json::array())) EachNode(child, visit);
}

}  // namespace

TEST(LocalMusicTemplatesTest, TheCommittedTemplatesAreTheGeneratorsOutput) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("dravo_localmusic_gen_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so old output can't pass for
    // new.
    fs::remove_all(out);
    const fs::path tool = fs::path(DRAVO_TEST_ASSETS) / ".." / "tools" / "gen_local_music_templates.py";
    const std::string cmd = "python3 " + tool.string() + " --out " + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* name : kTemplates) {
        const std::string file = std::string(name) + ".json";
        EXPECT_EQ(ReadFile(out / file), ReadFile(fs::path(DRAVO_TEST_ASSETS) / "templates" / file))
            << file << " differs from what tools/gen_local_music_templates.py writes";
    }
    fs::remove_all(out);
}

TEST(LocalMusicTemplatesTest, EveryFixedLabelIsALanguageRow) {
    std::set<int> rows;
    std::string table = ReadFile(fs::path(DRAVO_TEST_ASSETS) / "tables" / "Lang.json");
    if (table.rfind("\xEF\xBB\xBF", 0) == 0) table.erase(0, 3);
    for (const nlohmann::json& row : nlohmann::json::parse(table))
        rows.insert(row.value("id", 0));
    for (const char* name : kTemplates) {
        const nlohmann::json root = Template(name);
        // Must come before EachNode, which would throw on a template that failed to parse.
        ASSERT_TRUE(root.is_object()) << name;
        EachNode(root, [&](const nlohmann::json& node) {
            std::string shown;
            int langId = 0;
            // Both parts are collected before judging, so the order of Text and LocalTextCommon in
            // the node doesn't matter.
            for (const nlohmann::json& c : node.value("components", nlohmann::json::array())) {
                if (c.value("type", "") == "Text") shown = c.value("text", "");
                if (c.value("type", "") == "LocalTextCommon") langId = c.value("m_LangId", 0);
            }
            if (shown.empty()) return;  // filled by code (names, lengths, typed text)
            EXPECT_NE(langId, 0) << name << "/" << node.value("name", "") << " shows \"" << shown << "\" without a language row";
            if (langId) EXPECT_TRUE(rows.count(langId)) << name << ": row " << langId << " is not in Lang.json";
        });
    }
}

TEST(LocalMusicTemplatesTest, TheRowsAre202UnitsTallAndAsWideAsTheirList) {
    for (const char* name : {"OpenLocalPanelItem", "LocalMusicItem"}) {
        const nlohmann::json rect = Template(name).at("rect");
        // Zero width added to anchors running from 0 to 1 means the parent's full width; both
        // vertical anchors at 1 pin the row to the top with a height of 202.
        EXPECT_EQ(rect.at("sizeDelta"), nlohmann::json::array({0, 202})) << name;
        EXPECT_EQ(rect.at("anchorMin"), nlohmann::json::array({0, 1})) << name;
        EXPECT_EQ(rect.at("anchorMax"), nlohmann::json::array({1, 1})) << name;
    }
}
