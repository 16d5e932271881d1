/*
 * Shows one message in a bubble and works out the bubble's size. Awake finds the text and the
 * bubble and adds the layout parts the template lacks; OnInit then fills in the message and either
 * measures it or applies the size stored earlier. The size lives in the caller's ChatRoomItemData,
 * not in the cell, so a cell can be reused for another message. The singer's variant adds a
 * picture to the same steps.
 */
#include "screens/ChatRoomItem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/LayoutMirror.h"
#include "ui/LocalTextCommon.h"
#include "ui/UINodeRef.h"

namespace dravo {

ChatRoomItem::ChatRoomItem(const nlohmann::json& fields) : m_Fields(fields) {
    // A missing, non-numeric, zero or negative width leaves the default of 620.
    if (auto it = fields.find("m_MaxTextWidth"); it != fields.end() && it->is_number() && it->get<float>() > 0.0f)
        m_MaxTextWidth = it->get<float>();
    // Only an array of four is taken. A non-numeric entry keeps its default and a negative one
    // becomes 0: [40, -5, "x", 10] gives 40, 0, 24, 10.
    if (auto it = fields.find("m_Padding"); it != fields.end() && it->is_array() && it->size() == 4) {
        for (size_t i = 0; i < 4; ++i)
            if ((*it)[i].is_number()) m_Padding[i] = std::max(0.0f, (*it)[i].get<float>());
    }
}

void ChatRoomItem::Awake() {
    engine::GameObject* root = GetGameObject();
    m_MessageText = UINodeRef::Resolve<LocalTextCommon>(root, m_Fields, "m_MessageText");
    m_LayoutGroupRect = UINodeRef::Resolve<engine::RectTransform>(root, m_Fields, "m_LayoutGroupRect");
    // Without a bubble, OnInit only sets the text, and the message stays unmeasured at its default
    // row height.
    if (!m_LayoutGroupRect) return;
    engine::GameObject* bubble = m_LayoutGroupRect->GetGameObject();
    m_LayoutGroup = bubble->GetComponent<engine::VerticalLayoutGroup>();
    if (!m_LayoutGroup) {
        // The m_Padding field counts only for a layout made here; a layout from the template keeps
        // its own settings.
        m_LayoutGroup = bubble->AddComponent<engine::VerticalLayoutGroup>();
        m_LayoutGroup->SetPadding({m_Padding[0], m_Padding[1], m_Padding[2], m_Padding[3]});
        m_LayoutGroup->SetChildControlWidth(true);
        m_LayoutGroup->SetChildControlHeight(true);
        // The text takes the bubble's whole inner width and exactly its wrapped height.
        m_LayoutGroup->SetChildForceExpandWidth(true);
        m_LayoutGroup->SetChildForceExpandHeight(false);
    }
    // Only the height is fitted: Measure sets the width itself, and the height follows from how
    // the text wraps in it.
    if (!bubble->GetComponent<engine::ContentSizeFitter>())
        bubble->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
}

void ChatRoomItem::OnInit(ChatRoomItemData& data) {
    mData = &data;
    // The text has to be in place before Measure asks for its preferred width.
    if (m_MessageText) m_MessageText->OnInit(data.MessageLangId);
    // The bubble keeps its side; its message starts on the side its language is read from.
    if (m_MessageText && m_MessageText->m_Text) {
        // Read once, before the first change: a reused cell may already hold a mirrored alignment,
        // and mirroring that again would turn it back.
        if (!m_StartAlignment) m_StartAlignment = m_MessageText->m_Text->Alignment();
        m_MessageText->m_Text->SetAlignment(WritesRightToLeft() ? MirroredAlignment(*m_StartAlignment) : *m_StartAlignment);
    }
    if (!m_LayoutGroupRect) return;
    if (!data.Measured()) {
        Measure(data);
        return;
    }
    // Measured before: the bubble takes its kept size; the canvas keeps its text laid out.
    m_LayoutGroupRect->SetSizeWithCurrentAnchors(0, data.Width);
    // The stored height is the row's, margin included: a row of 146 gives a bubble of 100.
    m_LayoutGroupRect->SetSizeWithCurrentAnchors(1, data.Height - kRowMargin);
}

// Needs m_LayoutGroup, which Awake sets whenever m_LayoutGroupRect is found; OnInit returns
// earlier without that rect.
void ChatRoomItem::Measure(ChatRoomItemData& data) {
    ++s_Measures;
    float textWidth = 0.0f;
    if (m_MessageText && m_MessageText->m_Text) textWidth = m_MessageText->m_Text->PreferredWidth();
    // A short message gets a bubble just around it; a long one wraps at the widest bubble.
    const float width = std::min(std::max(textWidth, 1.0f), m_MaxTextWidth) + m_LayoutGroup->Padding().Horizontal();
    // With the default padding of 36 on either side, a text 300 wide gives 372 and one 900 wide
    // gives 620 + 72 = 692. The floor of 1 keeps the width above 0, which is what marks the
    // message as measured.
    m_LayoutGroupRect->SetSizeWithCurrentAnchors(0, width);
    // Runs after the width is set and before the height is read, because the wrapped height
    // depends on the width.
    engine::LayoutRebuilder::Rebuild(m_LayoutGroupRect);
    data.Width = width;
    data.Height = m_LayoutGroupRect->Size().y + kRowMargin;
}

void ChatRoomSingerItem::Awake() {
    ChatRoomItem::Awake();
    m_HeadImage = UINodeRef::Resolve<engine::Image>(GetGameObject(), m_Fields, "m_HeadImage");
    // Taken before SetHead can replace it, so that a null sprite can bring it back.
    if (m_HeadImage) m_SourceHead = m_HeadImage->GetSprite();
}

void ChatRoomSingerItem::SetHead(const engine::SpritePtr& sprite) {
    if (m_HeadImage) m_HeadImage->SetSprite(sprite ? sprite : m_SourceHead);
}

}  // namespace dravo
