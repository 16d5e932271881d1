#pragma once
// A row of the language list: one language, written in that language and in its own font, marked
// while it is the player's language. Tapping another language chooses it.
//
// Template fields (paths below the cell; a field left out names the node of its own name):
// "m_SwitchBtn" (a two-look switch that takes the tap), "m_Text" (the language's name).
#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "engine/ui/ListCell.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Text;
}

namespace dravo {

class ButtonTransition;

class LanguageItem : public engine::ListCell {
public:
    LanguageItem() = default;
    explicit LanguageItem(const nlohmann::json& fields) : m_Fields(fields) {}

    ButtonTransition* m_SwitchBtn = nullptr;
    engine::Text* m_Text = nullptr;
    GlobalEnum::LangType m_LangType = GlobalEnum::LangType::EN;

    void OnInit(GlobalEnum::LangType lang);
    // Selected while the save's language is this item's.
    void OnMark();
    void OnSwitchBtn(engine::PointerEventData&);
    void OnChangeLanguageNotify() { OnMark(); }

    // A language's name as the language table writes it (in that language), in the language's font.
    static void ShowName(engine::Text& text, GlobalEnum::LangType lang);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Bound = false;
    bool m_Mirrored = false;  // laid out from the right, for Arabic
};

}  // namespace dravo
