// The packaged language table: its shape, its translations and the named ids screens use.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "data/LangIds.h"

namespace {

using dravo::GlobalEnum;
using Json = nlohmann::ordered_json;  // keeps the file's key order

// Language values are walked from 0 up to this count, so it has to change together with LangType
// and the picker's rows.
constexpr int kLanguageCount = 17;

// A file that cannot be opened gives an empty text; for the table that ends as a failed parse,
// reported by the first test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parsed on first use and then kept for the whole run, so the pointers Row returns into it stay
// valid. A text that does not parse gives a discarded value instead of an exception.
const Json& Table() {
    static const Json table = Json::parse(ReadFile(std::string(DRAVO_TEST_ASSETS) + "/tables/Lang.json"),
                                          nullptr, /*allow_exceptions=*/false);
    return table;
}

// Returns the first row with the id, or null; a row without an id counts as id 0.
const Json* Row(int id) {
    for (const Json& row : Table())
        if (row.value("id", 0) == id) return &row;
    return nullptr;
}

std::string Code(int value) { return dravo::ToString(static_cast<GlobalEnum::LangType>(value)); }

// Rows whose text is the same in every language on purpose: the game's name, the language
// picker's names (each written in its own language) and pure number formats.
std::set<int> IdenticalRows() {
    std::set<int> ids = {dravo::kLangGameName,      dravo::kLangBonusPercent, dravo::kLangBonusNone,
                         dravo::kLangBonusWithExtra, dravo::kLangStreak,       dravo::kLangDiamondGain,
                         dravo::kLangCardProgress,  dravo::kLangGradeS,       dravo::kLangGradeA,
                         dravo::kLangGradeB};
    // The picker's names take consecutive ids starting at kLangNameAr, one per language value.
    for (int v = 0; v < kLanguageCount; ++v) ids.insert(dravo::kLangNameAr + v);
    return ids;
}

// Turns UTF-8 into code points so that letters can be compared with script ranges. The lead byte
// tells how many bytes follow. Malformed input is not rejected, but a sequence cut off at the end
// never reads past the text.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask strips the length bits from the lead byte. For the bytes C3 A9, extra is 1 and
        // the mask 0x1F, which leaves 3; then 3 << 6 | 0x29 gives 0xE9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A translated text in a non-Latin language carries at least one letter of its script; a text
// pasted into the wrong column, or left in English, does not.
bool HasScriptLetter(const std::string& code, const std::string& text) {
    auto in = [](char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    for (char32_t c : Decode(text)) {
        if (code == "AR" && in(c, 0x0600, 0x06FF)) return true;
        if (code == "RU" && in(c, 0x0400, 0x04FF)) return true;
        if (code == "TH" && in(c, 0x0E00, 0x0E7F)) return true;
        if (code == "HI" && in(c, 0x0900, 0x097F)) return true;
        if (code == "KR" && in(c, 0xAC00, 0xD7AF)) return true;
        if ((code == "CHS" || code == "CHT") && in(c, 0x4E00, 0x9FFF)) return true;
        // Kana or Han characters both count, since a short Japanese text may be written in kanji
        // alone.
        if (code == "JP" && (in(c, 0x3040, 0x30FF) || in(c, 0x4E00, 0x9FFF))) return true;
    }
    // Also the answer for any code not listed above, so the check means something only for the
    // languages in kNonLatin.
    return false;
}

// Sorting lets a translation move its tokens: "{0} {1}" equals "{1} {0}". Repeats are kept, so
// "{0} {0}" does not equal "{0}".
std::vector<std::string> Tokens(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    std::sort(out.begin(), out.end());
    return out;
}

struct NamedId {
    std::string name;
    int id;
    std::string comment;
};

std::vector<NamedId> HeaderIds() {
    // The header is read as text because a constant's name and trailing comment cannot be reached
    // from compiled code.
    const std::string header = ReadFile(std::string(DRAVO_TEST_ASSETS) + "/../data/LangIds.h");
    // Captures the name, the number and an optional comment from the same line: "constexpr int
    // kLangX = 12;  // Play" gives kLangX, 12 and Play. A constant written in another form is not
    // picked up.
    const std::regex line(R"(constexpr int (kLang\w+) = (\d+);[ \t]*(?://[ \t]*([^\n]*))?)");
    std::vector<NamedId> ids;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), line); it != std::sregex_iterator(); ++it) {
        // This constant marks where the chat range begins and does not name a screen text.
        if ((*it)[1] == "kLangChatFirstId") continue;
        ids.push_back({(*it)[1], std::stoi((*it)[2]), (*it)[3]});
    }
    return ids;
}

// Each code here needs its own branch in HasScriptLetter, or its texts would all fail.
const std::vector<std::string> kNonLatin = {"AR", "JP", "KR", "RU", "TH", "CHS", "CHT", "HI"};

}  // namespace

TEST(LangTableTest, RowsHaveTheIdThenEveryLanguageInOrder) {
    const Json& table = Table();
    ASSERT_FALSE(table.is_discarded()) << "Lang.json does not parse";
    ASSERT_TRUE(table.is_array());
    ASSERT_FALSE(table.empty());

    std::vector<std::string> fields = {"id"};
    for (int v = 0; v < kLanguageCount; ++v) fields.push_back(Code(v));

    std::set<int> ids;
    for (const Json& row : table) {
        ASSERT_TRUE(row.is_object());
        std::vector<std::string> keys;
        for (auto it = row.begin(); it != row.end(); ++it) keys.push_back(it.key());
        // Comparing the whole lists catches a missing, extra or misplaced language in one check.
        EXPECT_EQ(keys, fields) << row.dump();
        // Fatal, because reading a non-numeric id as an int on the next line would throw.
        ASSERT_TRUE(row["id"].is_number_integer()) << row.dump();
        const int id = row["id"].get<int>();
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
        for (size_t k = 1; k < fields.size(); ++k) {
            ASSERT_TRUE(row[fields[k]].is_string()) << id << " " << fields[k];
            EXPECT_FALSE(row[fields[k]].get<std::string>().empty()) << id << " " << fields[k];
        }
    }
}

TEST(LangTableTest, NonLatinLanguagesAreTranslatedExceptTheDeliberateRows) {
    const std::set<int> identical = IdenticalRows();
    // Each exempt id has to exist, so an exemption cannot outlive its row.
    for (int id : identical) EXPECT_NE(Row(id), nullptr) << id;

    for (const Json& row : Table()) {
        const int id = row.value("id", 0);
        const std::string en = row.value("EN", "");
        if (identical.count(id)) {
            // Exempt rows are held to the opposite rule: a text that differs from the English one
            // in any language fails.
            for (int v = 0; v < kLanguageCount; ++v) EXPECT_EQ(row.value(Code(v), ""), en) << id << " " << Code(v);
            continue;
        }
        for (const std::string& code : kNonLatin) {
            const std::string text = row.value(code, "");
            EXPECT_NE(text, en) << id << " " << code << " is the English text";
            EXPECT_TRUE(HasScriptLetter(code, text)) << id << " " << code << ": " << text;
        }
    }
}

TEST(LangTableTest, PlaceholdersAndMarkupMatchTheEnglishText) {
    const std::regex placeholder(R"(\{\d+\})");
    // The whole tag is compared, attributes included, so a changed colour or size value inside a
    // tag counts as a difference.
    const std::regex markup(R"(<[^>]*>)");
    for (const Json& row : Table()) {
        const int id = row.value("id", 0);
        const std::string en = row.value("EN", "");
        for (int v = 0; v < kLanguageCount; ++v) {
            const std::string text = row.value(Code(v), "");
            EXPECT_EQ(Tokens(text, placeholder), Tokens(en, placeholder)) << id << " " << Code(v) << ": " << text;
            EXPECT_EQ(Tokens(text, markup), Tokens(en, markup)) << id << " " << Code(v) << ": " << text;
        }
    }
}

TEST(LangTableTest, LanguageNamesFollowTheLanguageValues) {
    // The picker's rows sit at 2000 + the language's value; English and German anchor the order.
    ASSERT_NE(Row(dravo::kLangNameAr + static_cast<int>(GlobalEnum::LangType::EN)), nullptr);
    EXPECT_EQ(Row(dravo::kLangNameAr + static_cast<int>(GlobalEnum::LangType::EN))->value("EN", ""), "English");
    EXPECT_EQ(Row(dravo::kLangNameDe)->value("EN", ""), "Deutsch");
    // Seventeen consecutive ids span a distance of 16; a gap or an added language that was not
    // carried through breaks this.
    EXPECT_EQ(dravo::kLangNameHi - dravo::kLangNameAr, kLanguageCount - 1);
}

TEST(LangTableTest, EveryNamedIdIsInTheTableAndEveryScreenRowHasAName) {
    const std::vector<NamedId> named = HeaderIds();
    ASSERT_FALSE(named.empty()) << "no ids found in data/LangIds.h";

    std::set<std::string> names;
    std::set<int> namedIds;
    for (const NamedId& n : named) {
        EXPECT_TRUE(names.insert(n.name).second) << "duplicate name " << n.name;
        EXPECT_TRUE(namedIds.insert(n.id).second) << "duplicate id " << n.id << " (" << n.name << ")";
        EXPECT_LT(n.id, dravo::kLangChatFirstId) << n.name << " is in the chat range";
        const Json* row = Row(n.id);
        // Fatal, since the row is dereferenced next.
        ASSERT_NE(row, nullptr) << n.name << " = " << n.id << " is not in Lang.json";
        std::string en = row->value("EN", "");
        // Trailing spaces are dropped before the comparison with the header's comment. For a text
        // of spaces only, npos + 1 wraps to 0 and the whole text is erased.
        en.erase(en.find_last_not_of(' ') + 1);
        EXPECT_EQ(n.comment, en) << n.name << ": the comment should be the English text";
    }

    // Chat texts (20000 on) are referenced from the chat tables; everything below has a name.
    for (const Json& row : Table()) {
        const int id = row.value("id", 0);
        if (id < dravo::kLangChatFirstId) {
            EXPECT_TRUE(namedIds.count(id)) << "row " << id << " has no name in LangIds.h";
        }
    }
}
