#pragma once
// The main panel's title bar: the player's diamonds and collected stars, kept current while shown.
//
// Template fields: "GoldText", "CupText", "m_GoldImage".
#include <nlohmann/json.hpp>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace dravo {

class TitleCtrl : public engine::Component {
public:
    TitleCtrl() = default;
    explicit TitleCtrl(const nlohmann::json& fields) : m_Fields(fields) {}

    engine::Text* GoldText = nullptr;
    engine::Text* CupText = nullptr;
    engine::Image* m_GoldImage = nullptr;

    void OnChangeDiamondNotify();
    void OnChangeStarNumNotify();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_Listening = false;
};

}  // namespace dravo
