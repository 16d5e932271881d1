#pragma once
// The language list: the seventeen interface languages in their table order, one 130-unit row each.
//
// Template fields (paths below the component's node): "m_Scrolled" (the list's viewport; its list
// view and clip mask are made there when the template has none), "m_Item" (template address of the
// row, "LanguageItem" by default).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GlobalEnum.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"

namespace engine {
class RecyclingListView;
}

namespace dravo {

class LanguageScrolled : public engine::Component, public engine::IListDataSource {
public:
    static constexpr float kCellHeight = 130.0f;

    LanguageScrolled() = default;
    explicit LanguageScrolled(const nlohmann::json& fields);

    engine::RecyclingListView* m_Scrolled = nullptr;
    std::string m_Item = "LanguageItem";
    std::vector<GlobalEnum::LangType> data;

    int CellCount(engine::RecyclingListView& list) override;
    float CellSize(engine::RecyclingListView& list, int index) override;
    engine::GameObject* CellForRow(engine::RecyclingListView& list, int index) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    nlohmann::json m_Fields = nlohmann::json::object();
};

}  // namespace dravo
