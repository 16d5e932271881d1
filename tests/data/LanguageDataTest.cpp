/*
 * Checks the holder of the translated texts and the holder of the fonts, both reached through
 * their Instance(). The text tests load JSON with OnInit and read it back by row id and language,
 * using generated rows whose texts name their own column and id, so a mix-up shows in the value.
 * Several of them call OnInit twice, because a second load has to replace the rows of the first.
 * The font tests ask for a font by language code and then compare the built-in file names with the
 * fonts installed on the machine.
 */
#include <filesystem>
#include <set>
#include <string>

#include "TestSupport.h"
#include "core/GlobalEnum.h"
#include "data/LanguageDataMgr.h"
#include "data/LanguageMgr.h"
#include "engine/log/Log.h"

using dravo::GlobalEnum;
using dravo::LanguageDataMgr;
using dravo::LanguageMgr;
using dravo::LanguageTable;

namespace {

using LanguageDataTest = WorldTest;

// The loops below cover just the languages listed here, so a language added to the enum stays
// unchecked until it is added to this array as well.
const GlobalEnum::LangType kAll[] = {
    GlobalEnum::LangType::AR, GlobalEnum::LangType::DE,  GlobalEnum::LangType::EN,  GlobalEnum::LangType::SP,
    GlobalEnum::LangType::FR, GlobalEnum::LangType::IND, GlobalEnum::LangType::IT,  GlobalEnum::LangType::JP,
    GlobalEnum::LangType::KR, GlobalEnum::LangType::PT,  GlobalEnum::LangType::RU,  GlobalEnum::LangType::TH,
    GlobalEnum::LangType::VN, GlobalEnum::LangType::CHS, GlobalEnum::LangType::CHT, GlobalEnum::LangType::TR,
    GlobalEnum::LangType::HI,
};

// Row id with every column set to "<code>-<id>".
std::string Row(int id) {
    std::string s = "{\"id\":" + std::to_string(id);
    // The id is written first, so each column can begin with its comma and the JSON stays valid.
    // Row(2) contains "JP":"JP-2".
    for (auto lang : kAll) s += ",\"" + dravo::ToString(lang) + "\":\"" + dravo::ToString(lang) + "-" + std::to_string(id) + "\"";
    return s + "}";
}

TEST_F(LanguageDataTest, EveryColumnLandsInItsLanguage) {
    LanguageDataMgr* texts = LanguageDataMgr::Instance();
    texts->OnInit("[" + Row(1) + "," + Row(2) + "]");
    ASSERT_EQ(texts->TableList().size(), 2u);
    const LanguageTable* row = texts->GetTableById(2);
    ASSERT_NE(row, nullptr);
    for (auto lang : kAll) {
        std::string code = dravo::ToString(lang);
        SCOPED_TRACE(code);
        EXPECT_EQ(row->Text(lang), code + "-2");
        // Text takes either the enum value or its code, and both have to reach the same column.
        EXPECT_EQ(row->Text(code), code + "-2");
        EXPECT_EQ(texts->GetText(1, code), code + "-1");
    }
    // The loop builds the JSON keys and the expected texts from ToString alike, so a wrong code
    // would agree with itself. These literal names tie the codes to the fields.
    EXPECT_EQ(row->JP, "JP-2");
    EXPECT_EQ(row->IND, "IND-2");
}

TEST_F(LanguageDataTest, AnUnknownLanguageOrRowGivesNoText) {
    LanguageDataMgr* texts = LanguageDataMgr::Instance();
    texts->OnInit("[" + Row(1) + "]");
    // A language code must match exactly: lower case, a trailing space or no code at all gives
    // nullopt.
    for (const char* code : {"XX", "jp", "", "EN "}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(texts->GetText(1, code), std::nullopt);
    }
    EXPECT_EQ(texts->GetText(9, "EN"), std::nullopt);
    EXPECT_EQ(texts->GetTableById(9), nullptr);
}

TEST_F(LanguageDataTest, MissingColumnsAreEmptyAndTheFirstRowOfAnIdWins) {
    LanguageDataMgr* texts = LanguageDataMgr::Instance();
    // "junk" is not an object and is skipped, which leaves three rows. Both rows with id 5 stay in
    // the list, but a lookup stops at the first, "Play". The key "en" still fills the EN column,
    // because column names in the JSON are matched ignoring case, unlike the codes passed to
    // GetText.
    texts->OnInit(R"([{"id":5,"EN":"Play"},"junk",{"id":5,"EN":"Later"},{"id":6,"en":"Case","JP":3}])");
    ASSERT_EQ(texts->TableList().size(), 3u);
    EXPECT_EQ(texts->GetText(5, "EN"), "Play");
    // A known language whose column is missing gives an empty text, while an unknown language
    // gives nullopt. Callers can tell the two apart.
    EXPECT_EQ(texts->GetText(5, "JP"), "");
    EXPECT_EQ(texts->GetText(6, "EN"), "Case");
}

TEST_F(LanguageDataTest, EmptyTextLeavesNoTextsQuietly) {
    LanguageDataMgr* texts = LanguageDataMgr::Instance();
    // A row is loaded first, so that the empty list below proves the second OnInit cleared it.
    texts->OnInit("[" + Row(1) + "]");
    engine::LogCapture log;
    texts->OnInit("");
    EXPECT_TRUE(texts->TableList().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(LanguageDataTest, UnreadableTextLeavesNoTextsAndIsLogged) {
    // An array that is never closed, an object and a plain value where an array is needed, and
    // 100000 opening brackets, which would exhaust the stack of a parser that recurses without a
    // depth limit.
    const std::string cases[] = {"[" + Row(1), "{\"id\":1}", "true", std::string(100000, '[')};
    for (const std::string& text : cases) {
        // Cut short so that a failure does not print the 100000 brackets.
        SCOPED_TRACE(text.substr(0, 20));
        LanguageDataMgr* texts = LanguageDataMgr::Instance();
        texts->OnInit("[" + Row(1) + "]");
        engine::LogCapture log;
        texts->OnInit(text);
        EXPECT_TRUE(texts->TableList().empty());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "语言表数据解析失败"));
    }
}

TEST_F(LanguageDataTest, EveryLanguageHasAFontFoundByItsExactCode) {
    LanguageMgr* fonts = LanguageMgr::Instance();
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->GetGameObject()->Name(), "LanguageMgr");
    for (auto lang : kAll) {
        std::string code = dravo::ToString(lang);
        SCOPED_TRACE(code);
        const dravo::FontAsset* f = fonts->OnGetFont(code);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->name, code);
    }
    EXPECT_EQ(fonts->OnGetFont("JP")->file, "NotoSansCJK-Regular.ttc");
    // A .ttc file is a collection of several faces, so the file name alone does not settle the
    // glyph shapes; faceIndex picks the face.
    EXPECT_NE(fonts->OnGetFont("JP")->faceIndex, fonts->OnGetFont("CHS")->faceIndex)
        << "Japanese and Chinese glyph forms differ";
    EXPECT_EQ(fonts->OnGetFont("AR")->file, "NotoSansArabic-Regular.ttf");
    EXPECT_EQ(fonts->OnGetFont("HI")->file, "NotoSansDevanagari-Regular.ttf");
    EXPECT_EQ(fonts->OnGetFont("TH")->file, "NotoSansThai-Regular.ttf");
    for (const char* code : {"jp", "XX", ""}) EXPECT_EQ(fonts->OnGetFont(code), nullptr) << code;

    // SetList replaces the whole list and does not merge into it, so JP has no font afterwards.
    fonts->SetList({{"EN", "Other.ttf", 0}});
    EXPECT_EQ(fonts->OnGetFont("EN")->file, "Other.ttf");
    EXPECT_EQ(fonts->OnGetFont("JP"), nullptr);
}

// The fonts are an installed dependency (fonts-noto-core, fonts-noto-cjk); a misspelt file name
// would only show as missing glyphs.
TEST_F(LanguageDataTest, FontFilesAreTheInstalledNotoFonts) {
    const std::filesystem::path root = "/usr/share/fonts";
    if (!std::filesystem::exists(root)) GTEST_SKIP() << "no system font folder";
    std::set<std::string> installed;
    // Only file names are collected, so the check holds whichever subfolder a font was installed
    // in.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) installed.insert(e.path().filename().string());
    for (const auto& f : LanguageMgr::DefaultFonts()) EXPECT_TRUE(installed.count(f.file)) << f.name << " " << f.file;
}

}  // namespace
