#pragma once
// The chat room's message bubbles: the player's (ChatRoomItem, on the right) and the singer's
// (ChatRoomSingerItem, on the left beside the singer's picture). A bubble is as wide as its text up
// to m_MaxTextWidth and as tall as the text wraps; its row in the list is that height plus the
// margins around the bubble (kRowMargin). A message is measured the first time its bubble shows it,
// and never again: rows scrolled back into view reuse the figures kept in the message.
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_MessageText" (a Text with LocalTextCommon), "m_LayoutGroupRect" (the bubble; a column layout is
// made there when the template has none), "m_HeadImage" (singer bubbles only), "m_MaxTextWidth",
// "m_Padding" ([left, right, top, bottom] between the bubble's edge and its text).
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/ui/ListCell.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class Image;
class LayoutGroup;
class RectTransform;
}  // namespace engine

namespace dravo {

class LocalTextCommon;

// One message of a conversation.
struct ChatRoomItemData {
    static constexpr float kUnmeasuredHeight = 200.0f;
    static constexpr int kSinger = 0;
    static constexpr int kPlayer = 1;

    int DataType = kSinger;  // 0 the singer's message, 1 the player's
    int MessageLangId = 0;
    float Height = kUnmeasuredHeight;
    // The bubble's width once measured; 0 until then.
    float Width = 0.0f;

    bool Measured() const { return Width > 0.0f; }
};

class ChatRoomItem : public engine::ListCell {
public:
    // Space above and below the bubble within its row.
    static constexpr float kRowMargin = 46.0f;

    ChatRoomItem() = default;
    explicit ChatRoomItem(const nlohmann::json& fields);

    ChatRoomItemData* mData = nullptr;
    LocalTextCommon* m_MessageText = nullptr;
    // The template's alignment of the message: where it starts left to right.
    std::optional<engine::TextAnchor> m_StartAlignment;
    engine::LayoutGroup* m_LayoutGroup = nullptr;
    engine::RectTransform* m_LayoutGroupRect = nullptr;
    float m_MaxTextWidth = 620.0f;

    // Shows the message; measures it (and stores its height) when it has not been measured yet.
    void OnInit(ChatRoomItemData& data);

    // Bubbles measured since the process started (a benchmark reads it).
    static int64_t MeasureCount() { return s_Measures; }

    void Awake() override;

protected:
    nlohmann::json m_Fields = nlohmann::json::object();

private:
    void Measure(ChatRoomItemData& data);
    float m_Padding[4] = {36.0f, 36.0f, 24.0f, 24.0f};
    static inline int64_t s_Measures = 0;
};

class ChatRoomSingerItem : public ChatRoomItem {
public:
    ChatRoomSingerItem() = default;
    explicit ChatRoomSingerItem(const nlohmann::json& fields) : ChatRoomItem(fields) {}

    engine::Image* m_HeadImage = nullptr;

    // The singer's picture beside the bubble (the template's picture when none is given).
    void SetHead(const engine::SpritePtr& sprite);

    void Awake() override;

private:
    engine::SpritePtr m_SourceHead;
};

}  // namespace dravo
