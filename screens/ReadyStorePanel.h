#pragma once
// The skin strip of the ready screen: every skin in the store's order, one per cell, scrolled so the
// skin in use shows near the start, with the use button (or the in-use mark) for the selected skin
// and a close button. Its subscriptions last only while it is shown.
//
// Template fields: "m_Scroller" (the strip's viewport; list view, scroll rect and clip mask are made
// there when the template has none), "m_ReadyStoreItem" (the cell template's name), "m_UseBtn",
// "m_InUseObj", "m_CloseBtn".
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "engine/ui/PointerEventData.h"
#include "game/ReadyStorePanelHook.h"

namespace engine {
class RecyclingListView;
}  // namespace engine

namespace dravo {

class UIButton;

class ReadyStorePanel : public engine::Component, public engine::IListDataSource, public IReadyStorePanel {
public:
    static constexpr float kCellWidth = 240.0f;

    ReadyStorePanel() = default;
    explicit ReadyStorePanel(const nlohmann::json& fields);

    std::vector<ActorTable> data;
    engine::RecyclingListView* m_Scroller = nullptr;
    std::string m_ReadyStoreItem = "ReadyStoreItem";
    UIButton* m_UseBtn = nullptr;
    engine::GameObject* m_InUseObj = nullptr;
    UIButton* m_CloseBtn = nullptr;
    bool m_Show = true;
    bool m_FristShow = true;

    void OnShowPanel(bool isShow) override;
    void SetButtons();

    // Event handlers (while shown).
    void OnChangeSelectedActor(bool isPlaying);
    void UnlockActor(int id);
    // Buttons.
    void OnUseBtn(engine::PointerEventData&);
    void OnCloseBtn(engine::PointerEventData&);

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void OnDestroy() override;

private:
    void Attach(bool attach);
    void Refresh();

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Attached = false;
    bool m_Reloading = false;
};

}  // namespace dravo
