#pragma once
// The featured card above the song list: the next locked song, played after a rewarded advert (or
// at once when it is already unlocked), with its cover, difficulty and a count of listeners.
//
// Template fields: "m_Icon", "m_MusicName", "m_SingerName", "m_AdPlayBtn", "m_PlayBtn",
// "m_HardObjList" (its children, in MusicHard order), "m_PeopleNumText" (its text holds "{0}").
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "data/PlayerData.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace dravo {

class UIButton;

class MusicListPanelTopItem : public engine::Component {
public:
    static constexpr const char* AdPlacement = "Activities_ADPlay";

    MusicListPanelTopItem() = default;
    explicit MusicListPanelTopItem(const nlohmann::json& fields) : m_Fields(fields) {}

    engine::Image* m_Icon = nullptr;
    engine::Text* m_MusicName = nullptr;
    engine::Text* m_SingerName = nullptr;
    UIButton* m_AdPlayBtn = nullptr;
    UIButton* m_PlayBtn = nullptr;
    std::vector<engine::GameObject*> m_HardObjList;
    engine::Text* m_PeopleNumText = nullptr;

    // The card for the next locked song; nothing shown when the save holds no song at all.
    void OnInit();
    void OnPlayBtn(engine::PointerEventData&);
    void OnAdPlayBtn(engine::PointerEventData&);
    void OnAdReward();

    const std::optional<PlayerMusicData>& PlayerMusic() const { return m_PlayerMusicData; }
    const std::optional<MusicData>& Music() const { return m_MusicData; }
    int PeopleNum() const { return m_PeopleNum; }
    // The listener count in the player's language ("m_PeopleNumText"'s own text without a table row).
    void ShowPeopleNum();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnLoadIcon();
    void Listen(bool attach);
    void StartSong();

    nlohmann::json m_Fields = nlohmann::json::object();
    std::optional<PlayerMusicData> m_PlayerMusicData;
    std::optional<MusicData> m_MusicData;
    engine::SpritePtr m_SourceIcon;
    std::string m_PeopleFormat;
    int m_PeopleNum = 0;
    bool m_Listening = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
