#pragma once
// One skin in the ready screen's skin strip: the store item's picture, grade, holiday and bonus
// looks; the selected skin is framed and drawn a little larger. Tapping it selects the skin and
// dresses the character on the road in it at once.
//
// Template fields: "m_Btn", "m_ActorImage" and the look parts of StoreItem ("LockObj",
// "m_SelectedRect", "m_HolidaySkinBg", the grade marks, the bonus icons, "AttributeBonusText" and
// the three bonus colours).
#include <optional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "data/ActorData.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"
#include "screens/StoreSkins.h"

namespace dravo {

class UIButton;

class ReadyStoreItem : public engine::ListCell {
public:
    static constexpr float kSelectedScale = 1.1f;

    ReadyStoreItem() = default;
    explicit ReadyStoreItem(const nlohmann::json& fields) : m_Fields(fields) {}

    UIButton* m_Btn = nullptr;
    SkinLook Look;
    glm::vec3 m_Zero{0.0f};
    glm::vec3 m_One{1.0f};
    std::optional<ActorTable> m_Table;

    void OnInit(const ActorTable& record);
    // Frame and scale of the selection, and the lock.
    void Refresh();
    void RefreshCellView() override { Refresh(); }
    void OnBtn(engine::PointerEventData&);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind(bool attach);
    void ShowSelection();

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    bool m_Resolved = false;
};

}  // namespace dravo
