// The settings page drawn offscreen on a portrait window with real fonts, in languages of five
// scripts: each label is drawn in its language, as that script looks (the Devanagari headline joining
// a word's letters, Arabic letters joined along their baseline and laid out from the right), and never
// as the English text.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/events/EventManager.h"
#include "screens/LabelRenderSupport.h"
#include "data/PlayerDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/Template.h"
#include "engine/text/ShapingTextMeasurer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/SettingTypes.h"
#include "ui/UIComponentTypes.h"

namespace {

class SettingRenderTest : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        if (!platform) return;
        dravo::RegisterSettingTypes();
    }
    // The page on a canvas of its own, as the main panel's page area would hold it.
    void BuildPage() {
        engine::GameObject* canvasObj = engine::GameObject::Create("Page");
        engine::RectTransform::Ensure(canvasObj);
        auto* canvas = canvasObj->AddComponent<engine::Canvas>();
        canvas->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceOverlay);
        auto* scaler = canvasObj->AddComponent<engine::CanvasScaler>();
        scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->SetReferenceResolution({1024, 2048});
        canvas->UpdateCanvas();
        auto source = engine::AssetLoader::Instance().LoadSync<engine::Template>("SettingPanel");
        ASSERT_TRUE(source);
        engine::GameObject* page = source->Instantiate(&canvasObj->GetTransform());
        engine::RectTransform::Of(page)->StretchToParent();
        Frames(2);
    }
    // Ink of the label of card i (light text over the dark card).
    static LabelInk InkOf(const gltest::Picture& pic, int card, bool fromTheRight) {
        // Cards start 150 units down, 126 tall and 16 apart; the label's box is 480 wide from x 204
        // (to x 820 where the page is laid out from the right).
        const float top = 150.0f + card * 142.0f + 18.0f, left = fromTheRight ? 1024.0f - 204.0f - 480.0f : 204.0f;
        LabelInk ink;
        ink.columns = 240;
        ink.rows = 45;
        for (int y = 0; y < ink.rows; ++y)
            for (int x = 0; x < ink.columns; ++x)
                ink.on.push_back(gltest::Brightness(pic.At(At(left + 2.0f * x, top + 2.0f * y))) > 0.6f);
        return ink;
    }
};

TEST_F(SettingRenderTest, EachLanguageDrawsItsOwnScript) {
    if (!platform) GTEST_SKIP();
    BuildPage();
    constexpr int kSound = 1, kPrivacy = 5;
    std::map<std::string, LabelInk> sound, privacy;
    for (const char* lang : {"EN", "AR", "TH", "HI", "JP", "RU"}) {
        dravo::PlayerDataMgr::Instance()->GetPlayerData().Lang = std::string(lang);
        dravo::EventManager::OnChangeLanguageNotify.BroadCastEvent();
        gltest::Picture pic = Render(std::string("SettingPanel_") + lang);
        ASSERT_GT(pic.width, 0);
        const bool arabic = std::string(lang) == "AR";
        sound[lang] = InkOf(pic, kSound, arabic);
        privacy[lang] = InkOf(pic, kPrivacy, arabic);
        // Arabic starts at the right: where a left-to-right label starts, beside the icon, stays empty.
        const int atTheLeftStart = BrightPixels(pic, 204, 150 + kPrivacy * 142 + 18, 126, 90, 0.6f);
        if (arabic)
            EXPECT_EQ(atTheLeftStart, 0);
        else
            EXPECT_GT(atTheLeftStart, 20) << lang;
    }
    for (const char* lang : {"AR", "TH", "HI", "JP", "RU"}) {
        for (auto* labels : {&sound, &privacy}) {
            EXPECT_GT((*labels)[lang].Count(), 60) << lang << ": the label is drawn";
            EXPECT_GT((*labels)[lang].Differing((*labels)["EN"]), 100) << lang << ": not the English text";
        }
        for (const char* other : {"AR", "TH", "HI", "JP", "RU"})
            if (std::string(other) != lang) EXPECT_GT(privacy[lang].Differing(privacy[other]), 100) << lang << " / " << other;
    }
    // Devanagari: one headline runs along the top of a word's letters.
    EXPECT_GE(sound["HI"].LongestRun(), 60);
    EXPECT_GE(privacy["HI"].LongestRun(), 60);
    // Arabic: letters joined along the baseline, where Latin and Cyrillic letters stand apart.
    EXPECT_GE(privacy["AR"].LongestRun(), 30);
    for (const char* apart : {"EN", "RU"}) EXPECT_LE(privacy[apart].LongestRun(), 24) << apart;
    // Thai: vowel and tone marks sit above the letters, higher than any Cyrillic capital.
    EXPECT_LE(sound["TH"].TopRow(), sound["RU"].TopRow() - 6);
    EXPECT_LE(privacy["TH"].TopRow(), privacy["RU"].TopRow() - 6);
}

}  // namespace
