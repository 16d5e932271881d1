#pragma once
// One skin in the store's grid: its picture, grade marks, holiday background, bonus icon and figure
// (the days left for a holiday skin), the selection frame, and either the use button or the in-use
// mark. Tapping the item selects the skin; the use button also puts it on.
//
// Template fields (paths; by default nodes of these names): "Btn" (the whole item), "ActorImage",
// "LockObj", "m_SelectedRect", "m_HolidaySkinBg", "m_S_Level", "m_S_Bg", "m_A_Level", "m_A_Bg",
// "m_B_Level", "m_B_Bg", "m_None_Bg", "m_DiamondBonus", "m_ScoreBonus", "m_TimeBonus",
// "AttributeBonusText", "m_UseBtn", "m_InUseObj"; colours "m_S_BonusColor", "m_A_BonusColor",
// "m_B_BonusColor" ([r, g, b, a]).
#include <optional>

#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "screens/StoreSkins.h"

namespace dravo {

class UIButton;

class StoreItem : public engine::Component {
public:
    StoreItem() = default;
    explicit StoreItem(const nlohmann::json& fields) : m_Fields(fields) {}

    UIButton* Btn = nullptr;
    UIButton* m_UseBtn = nullptr;
    engine::GameObject* m_InUseObj = nullptr;
    SkinLook Look;
    // The skin shown; nothing for an empty place at the end of the last row.
    std::optional<ActorTable> m_Table;

    // Shows the skin, or hides the item without one.
    void OnInit(const ActorTable* record);
    // Selection frame, lock and buttons again (the rest stays as drawn).
    void Refresh();
    void SetButtons();

    void OnBtn(engine::PointerEventData&);
    void OnUseBtn(engine::PointerEventData&);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind(bool attach);
    void Select();

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    bool m_Resolved = false;
};

}  // namespace dravo
