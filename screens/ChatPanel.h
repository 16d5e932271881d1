#pragma once
// The chat page of the main panel: one row per singer of the chat song list, the singer of the last
// chat room brought to the middle of the view when the page shows.
//
// Template fields: "m_Scroller" (the list's viewport; list view, scroll rect and clip mask are made
// there when the template has none), "m_SingerItem" (template name of the rows).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "screens/MainPanelPage.h"

namespace engine {
class RecyclingListView;
}

namespace dravo {

class ChatPanel : public engine::Component, public engine::IListDataSource, public IMainPanelPage {
public:
    static constexpr float kCellHeight = 200.0f;

    ChatPanel() = default;
    explicit ChatPanel(const nlohmann::json& fields);

    std::vector<MusicData> data;
    std::string m_SingerItem = "ChatSingerItem";
    engine::RecyclingListView* m_Scroller = nullptr;

    void OnShowPanel(bool isShow) override;
    // The row of the last chat room's singer, or -1.
    int CurSingerRow() const;

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void OnDestroy() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
