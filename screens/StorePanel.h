#pragma once
// The skin store page of the main panel: a grid of every skin, three to a row, beside a turning
// preview of the selected skin and the selected skin's score and diamond bonus. Holiday skins lead
// the grid, the rest follow by grade; the grid opens at the selected skin's row.
//
// Template fields: "StoreScroller" (the grid's viewport; list view, scroll rect and clip mask are made
// there when the template has none), "m_StoreCellView" (the row template's name),
// "m_ScoreAdditionText", "m_DiamondAdditionText", "m_ActorRawImage".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "screens/MainPanelPage.h"

namespace engine {
class RawImage;
class RecyclingListView;
class Text;
}  // namespace engine

namespace dravo {

class StorePanel : public engine::Component, public engine::IListDataSource, public IMainPanelPage {
public:
    static constexpr int numberOfCellsPerRow = 3;
    static constexpr float kRowHeight = 420.0f;

    StorePanel() = default;
    explicit StorePanel(const nlohmann::json& fields);

    std::vector<ActorTable> data;
    engine::RecyclingListView* StoreScroller = nullptr;
    std::string m_StoreCellView = "StoreCellView";
    engine::Text* m_ScoreAdditionText = nullptr;
    engine::Text* m_DiamondAdditionText = nullptr;
    engine::RawImage* m_ActorRawImage = nullptr;

    void OnShowPanel(bool isShow) override;
    // The row the grid opens at for the skin at this position of the order.
    static int JumpRow(int position);
    void SetAdditionTexts();

    // Event handlers (while enabled).
    void OnChangeSelectedActor(bool isPlaying);
    void UnlockActor(int id);

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Listen(bool attach);
    void Refresh();

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Listening = false;
    bool m_Reloading = false;
};

}  // namespace dravo
