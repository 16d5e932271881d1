#pragma once
// A one-line text inside a mask that, when it is wider than the mask, scrolls to show its end and back:
// hold at the start, slide left until its end shows, hold, slide back on the next pass, and so on.
// A text that fits sits still at its anchored place.
#include <string>

#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ContentSizeFitter;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class TextAutoScrolling : public engine::Component {
public:
    TextAutoScrolling() = default;
    // "m_MaskRect", "m_Text", "m_ContentSizeFitter": paths of the window and the text (by default the
    // component's own object and the first text below it); "m_Timer", "m_DelayTime".
    explicit TextAutoScrolling(const nlohmann::json& fields);

    engine::RectTransform* m_MaskRect = nullptr;
    engine::Text* m_Text = nullptr;
    engine::ContentSizeFitter* m_ContentSizeFitter = nullptr;
    engine::Sequence m_Sq;
    float m_Timer = 6.0f;
    float m_DelayTime = 1.5f;
    GlobalEnum::TextAnchorType m_AnchorType = GlobalEnum::TextAnchorType::Left;

    void OnInit(const std::string& text, GlobalEnum::TextAnchorType anchorType);
    // Shows value in text: through the scrolling window that holds text (on it or its parent),
    // left-anchored, or straight into the text when no window holds it.
    static void ShowLeft(engine::Text* text, const std::string& value);
    // One pass of the scrolling (it starts the next pass itself).
    void TextRollAnim();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::RectTransform* TextRect() const;
    void SetAnchor(GlobalEnum::TextAnchorType type);
    void StopSequence();
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
