/*
 * Checks that localised texts show the table row for the current language and follow language
 * changes. SetUp loads a small table and selects English, and Make builds a text whose component
 * looks up its row when the object is activated. From then on PlayerDataMgr::OnChangeLang drives
 * the updates through a notification that a text listens to while enabled. The mesh variant also
 * switches font and best-fit sizing, while the plain one keeps its font name and leaves the choice
 * of a face with the right script to the layout.
 */
#include <algorithm>
#include <map>
#include <string>

#include "data/LanguageDataMgr.h"
#include "data/LanguageMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextTestSupport.h"
#include "engine/text/UiTextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/LocalTextCommon.h"
#include "ui/LocalTextMeshCommon.h"

using namespace dravo;

namespace {

// Builds one table row as JSON with a column per language, each value naming its language and row,
// such as "EN-11". The loop counts from 0 to HI, so it relies on the enum values being contiguous
// and HI being the last one wanted.
std::string Row(int id) {
    std::string s = "{\"id\":" + std::to_string(id);
    for (int i = 0; i <= static_cast<int>(GlobalEnum::LangType::HI); ++i) {
        std::string code = ToString(static_cast<GlobalEnum::LangType>(i));
        s += ",\"" + code + "\":\"" + code + "-" + std::to_string(id) + "\"";
    }
    return s + "}";
}

class LocalTextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The table and the language have to be in place before a test calls Make, because
        // activation already reads both.
        LanguageDataMgr::Instance()->OnInit("[" + Row(11) + "," + Row(12) + "]");
        PlayerDataMgr::Instance()->GetPlayerData().Lang = "EN";
        canvas = MakeCanvas("Canvas", "UI");
    }
    // A text of the template's font size with the localising component, as a template builds it.
    template <typename T>
    T* Make(const std::string& name, int langId, int fontSize = 36) {
        engine::GameObject* obj = MakeBox(name, canvas, {300, 60});
        // Kept inactive while components are added, so that the localising component is first
        // enabled with the template's text and font size already set.
        obj->SetActive(false);
        auto* text = obj->AddComponent<engine::Text>();
        text->SetText("template");
        text->SetFontSize(fontSize);
        auto* local = obj->AddComponent<T>(nlohmann::json{{"m_LangId", langId}});
        obj->SetActive(true);
        return local;
    }
    static const std::string& Shown(const LocalTextCommon* t) { return t->m_Text->GetText(); }

    engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(LocalTextTest, EnabledTextsShowTheirRowAndFollowLanguageChanges) {
    auto* plain = Make<LocalTextCommon>("Plain", 11);
    auto* rich = Make<LocalTextMeshCommon>("Rich", 12, 36);
    auto* byCode = Make<LocalTextCommon>("ByCode", 0);
    EXPECT_EQ(Shown(plain), "EN-11");
    EXPECT_EQ(Shown(rich), "EN-12");
    EXPECT_EQ(Shown(byCode), "template") << "row 0: the text is the code's";
    byCode->OnSetText("Score 10");
    EXPECT_EQ(Shown(byCode), "Score 10");
    // Giving a row later ties the text to the table, so from here it follows language changes like
    // the others, as the JP check shows.
    byCode->OnInit(12);
    EXPECT_EQ(Shown(byCode), "EN-12");

    PlayerDataMgr::Instance()->OnChangeLang("JP");
    EXPECT_EQ(Shown(plain), "JP-11");
    EXPECT_EQ(Shown(rich), "JP-12");
    EXPECT_EQ(Shown(byCode), "JP-12");
    const FontAsset* jp = LanguageMgr::Instance()->OnGetFont("JP");
    ASSERT_NE(jp, nullptr);
    EXPECT_EQ(rich->m_Text->Font(), LocalTextMeshCommon::FontName(*jp));
    EXPECT_TRUE(rich->m_Text->BestFit());
    EXPECT_EQ(rich->m_Text->BestFitMaxSize(), 36) << "the template's size stays the largest";
    EXPECT_EQ(plain->m_Text->Font(), "Default") << "a plain text keeps its font";

    // A language outside the table leaves every text as it was.
    PlayerDataMgr::Instance()->OnChangeLang("XX");
    EXPECT_EQ(Shown(plain), "JP-11");
    EXPECT_EQ(Shown(rich), "JP-12");
}

TEST_F(LocalTextTest, ADisabledTextMissesChangesAndCatchesUpWhenEnabled) {
    auto* text = Make<LocalTextCommon>("Title", 11);
    text->GetGameObject()->SetActive(false);
    // Counted after the text is disabled, so this is the number without its handler; enabling must
    // add exactly one and disabling must take it away again.
    size_t handlers = EventManager::OnChangeLanguageNotify.HandlerCount();
    PlayerDataMgr::Instance()->OnChangeLang("FR");
    EXPECT_EQ(Shown(text), "EN-11");
    text->GetGameObject()->SetActive(true);
    EXPECT_EQ(Shown(text), "FR-11");
    EXPECT_EQ(EventManager::OnChangeLanguageNotify.HandlerCount(), handlers + 1);
    text->GetGameObject()->SetActive(false);
    EXPECT_EQ(EventManager::OnChangeLanguageNotify.HandlerCount(), handlers);
}

TEST_F(LocalTextTest, AMissingRowLeavesTheTextAsItWas) {
    // Row 99 is not in the table. The mesh variant must then skip its font switch as well as the
    // text, or the template's words would appear in another language's font.
    auto* plain = Make<LocalTextCommon>("Plain", 99);
    auto* rich = Make<LocalTextMeshCommon>("Rich", 99);
    EXPECT_EQ(Shown(plain), "template");
    EXPECT_EQ(Shown(rich), "template");
    PlayerDataMgr::Instance()->OnChangeLang("RU");
    EXPECT_EQ(Shown(plain), "template");
    EXPECT_EQ(Shown(rich), "template");
    EXPECT_EQ(rich->m_Text->Font(), "Default");
}

// A plain localised label keeps its template font, yet each language's row is drawn from a face that
// has its script (no empty boxes), and Han characters take the forms of the language in force.
TEST_F(LocalTextTest, APlainLabelDrawsEachLanguagesScriptFromItsOwnFont) {
    REQUIRE_FONT("NotoSansCJK-Regular.ttc");
    struct Case {
        const char* lang;
        const char* text;
        const char* family;
    };
    const Case cases[] = {
        {"JP", "直す", "Noto Sans CJK JP"},     {"KR", "직접 연주", "Noto Sans CJK KR"},
        {"CHS", "直播", "Noto Sans CJK SC"},     {"CHT", "直播", "Noto Sans CJK TC"},
        {"TH", "เล่นเพลง", "Noto Sans Thai"},  {"AR", "العب", "Noto Sans Arabic"},
        {"HI", "खेलें", "Noto Sans Devanagari"},
    };
    // Every language gets "Play" first and the cases then overwrite their own columns, so no
    // language lacks a text.
    nlohmann::json row = {{"id", 21}};
    for (int i = 0; i <= static_cast<int>(GlobalEnum::LangType::HI); ++i)
        row[ToString(static_cast<GlobalEnum::LangType>(i))] = "Play";
    for (const Case& c : cases) row[c.lang] = c.text;
    // Has to be loaded before the label is made, since the label looks up row 21 on activation.
    LanguageDataMgr::Instance()->OnInit(nlohmann::json::array({row}).dump());
    auto* label = Make<LocalTextCommon>("Label", 21);

    engine::TextLayouter layouter;
    std::map<std::string, uint32_t> hanGlyph;  // the glyph of 直 in each language
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        PlayerDataMgr::Instance()->OnChangeLang(c.lang);
        ASSERT_EQ(Shown(label), c.text);
        EXPECT_EQ(label->m_Text->Font(), "Default") << "the plain label keeps its font";
        engine::TextLayoutResult layout = engine::LayoutUiText(*label->m_Text, layouter);
        ASSERT_FALSE(layout.glyphs.empty());
        for (const engine::LayoutGlyph& g : layout.glyphs) {
            ASSERT_NE(g.face, nullptr);
            // Glyph 0 is the font's missing-glyph box, so any other index means that the chosen
            // face has the character.
            EXPECT_NE(g.glyph, 0u) << "no missing-glyph box";
            EXPECT_EQ(g.face->Family(), c.family);
        }
        // Holds for JP, CHS and CHT; the Korean text begins with a Hangul syllable and the
        // remaining texts use other scripts.
        if (layout.text.front() == U'直') hanGlyph[c.lang] = layout.glyphs.front().glyph;
        engine::GlyphAtlas atlas(256, 64);
        std::vector<engine::GlyphQuad> quads = atlas.Quads(layout);
        EXPECT_FALSE(quads.empty());
        // Counts pixels above half coverage. Quads alone could be present with nothing rasterised
        // into the atlas.
        EXPECT_GT(std::count_if(atlas.Alpha().begin(), atlas.Alpha().end(), [](uint8_t a) { return a > 128; }), 20)
            << "the glyphs have ink";
    }
    EXPECT_NE(hanGlyph["JP"], hanGlyph["CHS"]) << "Japanese and simplified Chinese forms of the same character";
    EXPECT_NE(hanGlyph["JP"], hanGlyph["CHT"]);
}
