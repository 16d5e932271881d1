#include <string>

#include "data/LanguageDataMgr.h"
#include "data/LanguageMgr.h"
#include "data/PlayerDataMgr.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/LocalTextCommon.h"
#include "ui/LocalTextMeshCommon.h"

using namespace dravo;

namespace {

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
        LanguageDataMgr::Instance()->OnInit("[" + Row(11) + "," + Row(12) + "]");
        PlayerDataMgr::Instance()->GetPlayerData().Lang = "EN";
        canvas = MakeCanvas("Canvas", "UI");
    }
    // A text of the template's font size with the localising component, as a template builds it.
    template <typename T>
    T* Make(const std::string& name, int langId, int fontSize = 36) {
        engine::GameObject* obj = MakeBox(name, canvas, {300, 60});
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
    auto* plain = Make<LocalTextCommon>("Plain", 99);
    auto* rich = Make<LocalTextMeshCommon>("Rich", 99);
    EXPECT_EQ(Shown(plain), "template");
    EXPECT_EQ(Shown(rich), "template");
    PlayerDataMgr::Instance()->OnChangeLang("RU");
    EXPECT_EQ(Shown(plain), "template");
    EXPECT_EQ(Shown(rich), "template");
    EXPECT_EQ(rich->m_Text->Font(), "Default");
}
