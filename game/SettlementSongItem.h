#pragma once
// A row of the settlement's suggested songs: the cover, name, singer and star record of one catalogue
// song and a play button that starts it. The daily kind ("m_Daily": true) also counts down to midnight
// and, when played, marks the song as experienced today so it is not offered as the daily row again.
// Covers are fetched only when the list says the visible cells may (OnLoadMusicIconNotify).
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_BgRect", "m_MusicCoverImage", "m_MusicName", "m_SingerName", "m_StarImageList" (its children,
// in order, are the star images), "m_HotRect", "m_PlayBtn", "m_CountDownText" (daily kind only).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Tools.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Sprite.h"
#include "game/MusicListScrollerData.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace dravo {

class TextAutoScrolling;
class UIButton;

class SettlementSongItem : public engine::ListCell, public IMusicListCell {
public:
    SettlementSongItem() = default;
    explicit SettlementSongItem(const nlohmann::json& fields);

    engine::RectTransform* m_BgRect = nullptr;
    engine::Image* m_MusicCoverImage = nullptr;
    engine::Text* m_MusicName = nullptr;
    engine::Text* m_SingerName = nullptr;
    std::vector<engine::Image*> m_StarImageList;
    engine::RectTransform* m_HotRect = nullptr;
    UIButton* m_PlayBtn = nullptr;
    engine::Text* m_CountDownText = nullptr;
    bool m_Daily = false;

    void OnInit(const MusicData& data) override;
    void RefreshCellView() override;
    // Fetches the cover unless the image already shows it.
    void OnLoadMusicIcon();
    void OnPlayBtn(engine::PointerEventData&);

    int MusicId() const override { return m_MusicData.id; }
    const MusicData& Music() const { return m_MusicData; }
    double SecondSpan() const { return m_SecondSpan; }
    // Seconds from now to the next local midnight, as hh:mm:ss rounded to the nearest second.
    static std::string CountDownText(double seconds);
    static double SecondsToMidnight(DateTime now);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCover(std::shared_ptr<engine::Sprite> sprite);

    nlohmann::json m_Fields = nlohmann::json::object();
    MusicData m_MusicData;
    bool m_HasMusic = false;
    double m_SecondSpan = 0.0;
    engine::SpritePtr m_SourceIcon;
    bool m_Listening = false;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace dravo
