#pragma once
// A row of the chat page: one singer, with the picture of their song, their name, and a green dot
// while the player has not chatted with them. Tapping it opens that singer's chat room in place of
// the main panel.
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_Btn", "m_HeadIamge", "m_SingerText" (the name's scrolling window), "m_GreenPoint".
#include <memory>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace dravo {

class TextAutoScrolling;
class UIButton;

class ChatSingerItem : public engine::ListCell {
public:
    ChatSingerItem() = default;
    explicit ChatSingerItem(const nlohmann::json& fields) : m_Fields(fields) {}
    ~ChatSingerItem() override { *m_Alive = false; }

    UIButton* m_Btn = nullptr;
    engine::Image* m_HeadIamge = nullptr;
    TextAutoScrolling* m_SingerText = nullptr;
    engine::GameObject* m_GreenPoint = nullptr;
    MusicData m_MusicData;
    engine::SpritePtr m_SourceIcon;

    int MusicId() const { return m_MusicData.id; }

    void OnInit(const MusicData& data);
    void RefreshCellView() override;
    void OnBtn(engine::PointerEventData&);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindBtn(bool attach);
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    bool m_HasMusic = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
