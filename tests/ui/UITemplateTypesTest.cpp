/*
 * Checks that JSON descriptions turn into live UI components with the right field values. The
 * first test parses a whole object tree, instantiates it and walks the children by name; the
 * second hands single components straight to the component registry. Both register the UI types
 * first and keep a log capture open, because an unusable field shows up as a log line while the
 * component is still built. Each test ends with a deliberately bad value and expects that field to
 * keep its default.
 */
#include "engine/assets/Template.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/ButtonTransition.h"
#include "ui/CircleImage.h"
#include "ui/EmptyImage.h"
#include "ui/LocalTextCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/UIButton.h"
#include "ui/UIComponentTypes.h"
#include "ui/UISlider.h"

using namespace dravo;

using UITemplateTypesTest = UiTest;

// Templates build the engine's UI types and the game's widgets with their fields.
TEST_F(UITemplateTypesTest, TemplatesBuildTheUiComponentsWithTheirFields) {
    RegisterUIComponentTypes();
    // Enum fields may be numbers or names: alignment is 3, while horizontalOverflow and
    // horizontalFit are strings. ButtonTransition and UISlider point at other objects by child
    // name, and those names come before the children that carry them, so the references can only
    // be resolved once the children exist.
    const char* json = R"({
      "name": "Item", "rect": {"sizeDelta": [600, 120]},
      "components": [{"type": "Canvas", "sortingLayer": "UI", "sortingOrder": 3}, {"type": "EmptyImage"}],
      "children": [
        {"name": "Play", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [80, 80]},
         "components": [{"type": "Image", "color": [1, 0, 0]}, {"type": "UIButton", "ID": 42, "interactable": false},
                        {"type": "CircleImage", "fill": false, "thickness": 8, "segements": 24, "fillPercent": 0.75}]},
        {"name": "Tab", "components": [{"type": "ButtonTransition", "m_SelectedRect": "On", "m_NormalRect": "Off"}],
         "children": [{"name": "On", "rect": {}}, {"name": "Off", "rect": {}}]},
        {"name": "Volume", "rect": {"sizeDelta": [300, 20]},
         "components": [{"type": "Image"}, {"type": "UISlider", "minValue": 0, "maxValue": 10, "value": 4, "fillRect": "Fill"}],
         "children": [{"name": "Fill", "rect": {}}]},
        {"name": "Window", "rect": {"sizeDelta": [200, 40]}, "components": [{"type": "TextAutoScrolling", "m_DelayTime": 2}],
         "children": [{"name": "Song", "components": [
            {"type": "Text", "text": "Song", "fontSize": 24, "alignment": 3, "horizontalOverflow": "Overflow"},
            {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"},
            {"type": "LocalTextCommon", "m_LangId": 5}]}]}
      ]})";
    // Opened before parsing, so that messages from both parsing and building are kept. The same
    // capture serves the bad-field check at the end of the test.
    engine::LogCapture log;
    auto tmpl = engine::Template::Parse(json, "Item");
    ASSERT_NE(tmpl, nullptr);
    engine::GameObject* item = tmpl->Instantiate();
    // Checked ahead of the fields, so that a missing registration is reported as such and not only
    // as a null component further down.
    EXPECT_FALSE(log.ContainsSubstring("Unknown component type"));

    auto* canvas = item->GetComponent<engine::Canvas>();
    // ASSERT ends the test on null, where EXPECT would carry on into the dereferences below.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->SortingLayerName(), "UI");
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_NE(item->GetComponent<EmptyImage>(), nullptr);

    engine::GameObject* play = item->GetTransform().Find("Play")->GetGameObject();
    // 1 and 0.5 are exact in binary floating point, so plain equality works on the vectors.
    EXPECT_EQ(Rect(play)->AnchorMin(), glm::vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(play->GetComponent<engine::Image>()->GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(play->GetComponent<engine::Image>()->GetColor().g, 0.0f);
    auto* button = play->GetComponent<UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ID, 42);
    EXPECT_FALSE(button->Interactable());
    auto* circle = play->GetComponent<Ostrand::CircleImage>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FALSE(circle->fill);
    EXPECT_FLOAT_EQ(circle->thickness, 8.0f);
    EXPECT_EQ(circle->segements, 24);
    // 24 segments filled to 0.75 leave 18, and two vertices for each of them make 36. A change to
    // any of these template values changes the expected count.
    EXPECT_EQ(circle->GetMesh().vertices.size(), 36u);
    // The template names no image for the circle; it has to pick up the Image on its own object.
    EXPECT_EQ(circle->image, play->GetComponent<engine::Image>());

    auto* tab = item->GetTransform().Find("Tab")->GetGameObject()->GetComponent<ButtonTransition>();
    ASSERT_NE(tab, nullptr);
    // The string "On" must have become a pointer to the child of that name; null here means the
    // name was not resolved.
    ASSERT_NE(tab->m_SelectedRect, nullptr);
    EXPECT_EQ(tab->m_SelectedRect->GetGameObject()->Name(), "On");
    EXPECT_EQ(tab->m_NormalRect->GetGameObject()->Name(), "Off");

    auto* slider = item->GetTransform().Find("Volume")->GetGameObject()->GetComponent<UISlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->MaxValue(), 10.0f);
    // 4 lies between the template's 0 and 10, so it has to come through unclamped.
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    ASSERT_NE(slider->FillRect(), nullptr);
    EXPECT_EQ(slider->FillRect()->GetGameObject()->Name(), "Fill");

    engine::GameObject* window = item->GetTransform().Find("Window")->GetGameObject();
    auto* scroller = window->GetComponent<TextAutoScrolling>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_FLOAT_EQ(scroller->m_DelayTime, 2.0f);
    // Neither m_Text nor m_ContentSizeFitter appears in the template, so the scroller must find
    // both on the child Song by itself.
    ASSERT_NE(scroller->m_Text, nullptr);
    EXPECT_EQ(scroller->m_Text->FontSize(), 24);
    // The template gives the number 3, which has to map to this enumerator.
    EXPECT_EQ(scroller->m_Text->Alignment(), engine::TextAnchor::MiddleLeft);
    EXPECT_NE(scroller->m_ContentSizeFitter, nullptr);
    auto* local = window->GetTransform().Find("Song")->GetGameObject()->GetComponent<LocalTextCommon>();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->m_LangId, 5);
    // No font size is given to LocalTextCommon; 24 is the size of the Text on the same object, so
    // it must have been read from there.
    EXPECT_EQ(local->m_FontSize, 24);

    // A field of the wrong kind is reported and left at its default.
    engine::GameObject* odd = engine::GameObject::Create("Odd");
    // The registry takes the fields directly as JSON, without a template around them. The text
    // "big" cannot become a number.
    engine::ComponentRegistry::Create(*odd, "Text", {{"fontSize", "big"}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UI template field fontSize has an unusable value \"big\""));
    // The bad field does not stop the build: the Text exists and holds its default size of 14.
    EXPECT_EQ(odd->GetComponent<engine::Text>()->FontSize(), 14);
}

// Countdowns and progress images name how they fill; the type key is "imageType", since "type" names
// the component.
TEST_F(UITemplateTypesTest, ImagesTakeTheirFillFromTheTemplate) {
    // Registered again here, so that this test also works when it runs alone or first.
    RegisterUIComponentTypes();
    engine::LogCapture log;
    engine::GameObject* obj = engine::GameObject::Create("Timer");
    engine::ComponentRegistry::Create(*obj, "Image",
                                      {{"imageType", "Filled"}, {"fillMethod", "Vertical"}, {"fillOrigin", 1},
                                       {"fillClockwise", false}, {"fillAmount", 0.25}});
    auto* image = obj->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImageType(), engine::Image::Type::Filled);
    EXPECT_EQ(image->GetFillMethod(), engine::Image::FillMethod::Vertical);
    EXPECT_EQ(image->FillOrigin(), 1);
    EXPECT_FALSE(image->FillClockwise());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    // This has to come before the bad component below, which adds a warning to the same capture.
    EXPECT_TRUE(log.Lines().empty());

    engine::GameObject* odd = engine::GameObject::Create("Odd");
    engine::ComponentRegistry::Create(*odd, "Image", {{"imageType", "Round"}});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UI template field imageType has an unusable value \"Round\""));
    // "Round" names no image type, so the field stays at Simple.
    EXPECT_EQ(odd->GetComponent<engine::Image>()->ImageType(), engine::Image::Type::Simple);
}
