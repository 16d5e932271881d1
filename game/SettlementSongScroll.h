#pragma once
// The settlement's suggested songs: a recycling list of up to twelve catalogue songs (from the second
// settlement on, led by the daily song while the player has not played it today) under a title bar
// that slides up with the rows and sticks at TopPos, the mask following it so rows never show above
// the title.
//
// Template fields: "m_Scroller" (path of the list's viewport; the list view, its scroll rect and its
// clip mask are made there when the template has none), "m_Title" (the title bar), "m_MusicItem" and
// "m_DailyMusicItem" (template addresses of the two cells), "GroupPadTop", "PadTop", "TopPos".
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "game/MusicListScrollerData.h"

namespace engine {
class RecyclingListView;
class RectMask2D;
class RectTransform;
}  // namespace engine

namespace dravo {

class SettlementSongScroll : public engine::Component, public engine::IListDataSource {
public:
    static constexpr int kRowCount = 12;
    static constexpr float kCellHeight = 202.0f;

    SettlementSongScroll() = default;
    explicit SettlementSongScroll(const nlohmann::json& fields);

    std::vector<MusicListScrollerData> Data;
    std::string m_MusicItem = "SettlementSongItem";
    std::string m_DailyMusicItem = "SettlementDailySongItem";
    engine::RecyclingListView* m_Scroller = nullptr;
    engine::RectTransform* m_Title = nullptr;
    int GroupPadTop = 855;
    int PadTop = 825;
    int TopPos = 685;
    engine::RectMask2D* ScrollerMask = nullptr;
    glm::vec4 m_ScrollerMaskPad{0.0f};

    // Shows or hides the list; showing builds the rows afresh and shows them from the top.
    void OnShow(bool isShow);
    void BuildRows();
    // Title and mask for the content's current position.
    void OnPlaceTitle();

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUp();
    void OnScrolled(engine::RecyclingListView& list, float position);
    void OnScrollingChanged(engine::RecyclingListView& list, bool scrolling);
    void OnSwitchSongsToPlay(int id);

    nlohmann::json m_Fields = nlohmann::json::object();
    float m_TitleBaseY = 0.0f;
    bool m_SetUp = false;
    bool m_Listening = false;
};

}  // namespace dravo
