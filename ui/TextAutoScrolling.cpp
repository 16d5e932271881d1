/*
 * Measures a text against its window and either rests it at its anchor or moves it sideways in a
 * loop. OnInit writes the text, forces the layout and calls TextRollAnim, which compares the two
 * widths and, for a long text, builds a sequence whose completion calls TextRollAnim again. Each
 * pass therefore measures afresh and picks up a changed width. Disabling or destroying the
 * component kills the sequence, which ends the loop.
 */
#include "ui/TextAutoScrolling.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UINodeRef.h"

namespace dravo {

TextAutoScrolling::TextAutoScrolling(const nlohmann::json& fields) : m_Fields(fields) {
    if (auto it = fields.find("m_Timer"); it != fields.end() && it->is_number()) m_Timer = it->get<float>();
    if (auto it = fields.find("m_DelayTime"); it != fields.end() && it->is_number()) m_DelayTime = it->get<float>();
}

void TextAutoScrolling::Awake() {
    engine::GameObject* self = GetGameObject();
    // A path given as a string is final: if it resolves to nothing, the default is not tried in
    // its place.
    auto given = [&](const char* key) { return m_Fields.contains(key) && m_Fields[key].is_string(); };
    if (!m_MaskRect)
        m_MaskRect = given("m_MaskRect") ? UINodeRef::Resolve<engine::RectTransform>(self, m_Fields, "m_MaskRect")
                                         : engine::RectTransform::Ensure(self);
    if (!m_Text)
        m_Text = given("m_Text") ? UINodeRef::Resolve<engine::Text>(self, m_Fields, "m_Text")
                                 : self->GetComponentInChildren<engine::Text>(true);
    // Comes after m_Text is settled, because the default fitter is looked up on the text's own
    // object.
    if (!m_ContentSizeFitter) {
        if (given("m_ContentSizeFitter"))
            m_ContentSizeFitter = UINodeRef::Resolve<engine::ContentSizeFitter>(self, m_Fields, "m_ContentSizeFitter");
        else if (m_Text)
            m_ContentSizeFitter = m_Text->GetGameObject()->GetComponent<engine::ContentSizeFitter>();
    }
}

engine::RectTransform* TextAutoScrolling::TextRect() const {
    return m_Text ? engine::RectTransform::Ensure(m_Text->GetGameObject()) : nullptr;
}

void TextAutoScrolling::OnInit(const std::string& text, GlobalEnum::TextAnchorType anchorType) {
    if (!m_Text) return;
    m_Text->SetText(text);
    m_AnchorType = anchorType;
    // The width must be known now, not at the end of the frame.
    if (engine::RectTransform* rt = TextRect()) engine::LayoutRebuilder::Rebuild(rt);
    TextRollAnim();
}

void TextAutoScrolling::SetAnchor(GlobalEnum::TextAnchorType type) {
    engine::RectTransform* rt = TextRect();
    if (!rt) return;
    glm::vec2 at{0.0f, 0.5f};
    switch (type) {
        case GlobalEnum::TextAnchorType::Left: at = {0.0f, 0.5f}; break;
        case GlobalEnum::TextAnchorType::Middle: at = {0.5f, 0.5f}; break;
        case GlobalEnum::TextAnchorType::Right: at = {0.5f, 0.0f}; break;
    }
    // Anchor and pivot share one point, so an anchored position of zero puts the text's left edge,
    // or its middle, on the same place of its parent.
    rt->SetAnchors(at, at);
    rt->SetPivot(at);
}

void TextAutoScrolling::StopSequence() {
    m_Sq.Kill();
    m_Sq = {};
}

void TextAutoScrolling::TextRollAnim() {
    engine::RectTransform* rt = TextRect();
    if (!rt || !m_MaskRect) return;
    // With a fitter the width follows the content, so it is brought up to date before it is
    // measured.
    if (m_ContentSizeFitter) engine::LayoutRebuilder::Rebuild(rt);
    const float textWidth = rt->Rect().width;
    const float windowWidth = m_MaskRect->Rect().width;
    // Equal widths count as fitting, so the scrolling below has a real distance to cover.
    if (textWidth <= windowWidth) {
        SetAnchor(m_AnchorType);
        // A title laid out right to left (its alignment turned to the right) starts at the window's right.
        const int align = static_cast<int>(m_Text->Alignment());
        // Remainder 2 picks the right-hand alignments: 5 % 3 is 2, while 3 % 3 is 0.
        if (m_AnchorType == GlobalEnum::TextAnchorType::Left && align % 3 == 2) {
            rt->SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
            rt->SetPivot({1.0f, 0.5f});
        }
        // The old sequence goes before the position is set, or its next step would move the text
        // again.
        StopSequence();
        rt->SetAnchoredPosition({0, 0});
        return;
    }
    // Scrolling measures x from the left edge, whatever anchor was asked for.
    SetAnchor(GlobalEnum::TextAnchorType::Left);
    StopSequence();
    auto getX = [rt] { return rt->AnchoredPosition().x; };
    // The lambdas hold rt itself, so the sequence must end before the text's object does. Only x
    // is driven; y stays as it is.
    auto setX = [rt](float x) { rt->SetAnchoredPosition({x, rt->AnchoredPosition().y}); };
    // A text 500 wide in a window of 300 ends at x = -200. With m_Timer at 6, each slide takes 3
    // seconds.
    const float end = -(textWidth - windowWidth);
    const float slide = m_Timer * 0.5f;
    auto move = [&](float to, float duration) {
        return engine::Tweens::To(getX, setX, to, duration).SetEase(engine::Ease::Linear);
    };
    m_Sq = engine::Tweens::CreateSequence();
    // A move to the place where the text already stands is a pause. From x = 0 the first step is
    // thus a hold, and on later passes it is the slide back from the end. With the default times a
    // pass lasts 3 + 1.5 + 3 + 1.5 = 9 seconds.
    m_Sq.Append(move(0.0f, slide))
        .Append(move(0.0f, m_DelayTime))
        .Append(move(end, slide))
        .Append(move(end, m_DelayTime))
        .SetEase(engine::Ease::Linear)
        .SetAutoKill(true)
        .SetTarget(this)
        .OnComplete([this] { TextRollAnim(); });
}

void TextAutoScrolling::OnDisable() { StopSequence(); }

void TextAutoScrolling::OnDestroy() { StopSequence(); }

void TextAutoScrolling::ShowLeft(engine::Text* text, const std::string& value) {
    if (!text) return;
    engine::GameObject* obj = text->GetGameObject();
    TextAutoScrolling* scroll = obj->GetComponent<TextAutoScrolling>();
    if (!scroll && obj->GetTransform().GetParent())
        scroll = obj->GetTransform().GetParent()->GetGameObject()->GetComponent<TextAutoScrolling>();
    // A scroller on the parent may serve another text, so it is used only when it drives this one.
    // That route restarts the scrolling even for an equal value; the plain route skips an
    // unchanged text.
    if (scroll && scroll->m_Text == text)
        scroll->OnInit(value, GlobalEnum::TextAnchorType::Left);
    else if (text->GetText() != value)
        text->SetText(value);
}

}  // namespace dravo
