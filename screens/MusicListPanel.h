#pragma once
// The song list page: a recycling list of all songs (led by the daily song) or of the hot songs,
// with the device-music entry as the second row, under a title bar with the two filter tabs and the
// search button that slides up with the rows and sticks at TopPos, and a back-to-top button. Covers
// load only when the list has come to rest (checked every 0.2 s), after a jump, or after a search.
//
// Template fields: "MusicListScroller" (the list's viewport; list view, scroll rect and clip mask
// are made there when the template has none), "TitleRect", "m_AllSongsBtn", "m_HotBtn",
// "m_SearchBtn", "m_TopBtn", "m_MusicItem", "m_DailyMusicItem", "m_OpenLocalPanelItem" (template
// names of the three cells), "GroupPadTop", "PadTop", "TopPos".
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "ui/ListCellTemplate.h"
#include "engine/ui/PointerEventData.h"
#include "screens/MainPanelPage.h"
#include "game/MusicListScrollerData.h"

namespace engine {
class RecyclingListView;
class RectMask2D;
class RectTransform;
}  // namespace engine

namespace dravo {

class ButtonTransition;
class UIButton;

class MusicListPanel : public engine::Component, public engine::IListDataSource, public IMainPanelPage {
public:
    static constexpr float kCellHeight = 202.0f;

    MusicListPanel() = default;
    explicit MusicListPanel(const nlohmann::json& fields);

    std::vector<MusicListScrollerData> data;
    int GroupPadTop = 943;
    int PadTop = 943;
    int TopPos = 890;
    engine::RecyclingListView* MusicListScroller = nullptr;
    engine::RectMask2D* ScrollerMask = nullptr;
    std::string m_MusicItem = "MusicItem";
    std::string m_DailyMusicItem = "DailyMusicItem";
    std::string m_OpenLocalPanelItem = "OpenLocalPanelItem";
    glm::vec4 m_ScrollerMaskPad{0.0f};
    engine::RectTransform* TitleRect = nullptr;
    ButtonTransition* m_AllSongsBtn = nullptr;
    ButtonTransition* m_HotBtn = nullptr;
    UIButton* m_SearchBtn = nullptr;
    engine::RectTransform* m_TopBtn = nullptr;
    float m_MinSpeed = 1.5f;
    bool m_Drag = false;
    float m_Time = 0.0f;
    float m_TimeInterval = 0.2f;

    GlobalEnum::MusicListPanelTag Tag() const { return m_Tag; }

    void OnShowPanel(bool isShow) override;
    // Rebuilds the rows for a filter; reloads the list when asked.
    void ChangeState(GlobalEnum::MusicListPanelTag tag, bool refresh);
    // The row before the song's row at the middle of the view (row 0 for id 0 or a song not listed).
    void OnJumpToDataIndex(int id);
    static int JumpTarget(const std::vector<MusicListScrollerData>& rows, int id);
    // Title, mask and back-to-top button for the content's current position.
    void OnPlaceTitle();
    // The end-of-scroll check of one frame.
    void OnCheckScrollEnd(float deltaTime);

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void InitList();
    void Bind(bool attach);
    void OnAllSongsBtn(engine::PointerEventData&);
    void OnHotBtn(engine::PointerEventData&);
    void OnSearchBtn(engine::PointerEventData&);
    void OnTopBtn(engine::PointerEventData&);
    void OnScrolled(engine::RecyclingListView& list, float position);
    void OnScrollingChanged(engine::RecyclingListView& list, bool scrolling);
    void OnSwitchSongsToPlay(int id);

    nlohmann::json m_Fields = nlohmann::json::object();
    GlobalEnum::MusicListPanelTag m_Tag = GlobalEnum::MusicListPanelTag::All;
    float m_TitleBaseY = 0.0f;
    bool m_SetUp = false;
    bool m_Bound = false;
};

}  // namespace dravo
