#pragma once
// The search page: a text field over a list of song cells. An empty field lists the hot songs;
// any other text lists the songs whose name holds it, in any case (singers are not searched).
//
// Template fields: "m_SearchScroller" (the list's viewport), "m_SearchInputField" (the field's node:
// an input field is made there when the template has none, showing "m_InputText" with the
// placeholder "m_Placeholder"), "m_ClearInput", "m_CloseBtn", "m_ResultCaption", "m_EmptyText",
// "m_MusicItem" (the cell template).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/MusicData.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "ui/ListCellTemplate.h"
#include "engine/ui/PointerEventData.h"
#include "screens/MainPanelPage.h"

namespace engine {
class InputField;
class RecyclingListView;
}  // namespace engine

namespace dravo {

class UIButton;

class SearchPanel : public engine::Component, public engine::IListDataSource, public IMainPanelPage {
public:
    static constexpr float kCellHeight = 202.0f;

    SearchPanel() = default;
    explicit SearchPanel(const nlohmann::json& fields);

    // The songs found: records of the catalogue, which outlives the page (made again when the
    // catalogue changes).
    std::vector<const MusicData*> data;
    engine::RecyclingListView* m_SearchScroller = nullptr;
    std::string m_MusicItem = "MusicItem";
    engine::InputField* m_SearchInputField = nullptr;
    UIButton* m_ClearInput = nullptr;
    UIButton* m_CloseBtn = nullptr;
    // Optional: the caption over the hot songs of an empty field, and the line for a search that
    // finds nothing.
    engine::GameObject* m_ResultCaption = nullptr;
    engine::GameObject* m_EmptyText = nullptr;

    void OnShowPanel(bool isShow) override;
    void OnSearchInput(const std::string& text);
    // The songs a text finds, in catalogue order.
    static std::vector<const MusicData*> Search(const std::vector<MusicData>& catalogue, const std::string& text);
    // The same over names already lower-cased (one per catalogue song).
    static std::vector<const MusicData*> Search(const std::vector<MusicData>& catalogue, const std::vector<std::string>& lowerNames,
                                         const std::string& text);
    void OnEndEdit(const std::string& text);
    void OnChangeLanguageNotify();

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
    void Bind(bool attach);
    void OnClearInput(engine::PointerEventData&);
    void OnCloseBtn(engine::PointerEventData&);
    void OnSwitchSongsToPlay(int id);
    void OnScrollingChanged(engine::RecyclingListView& list, bool scrolling);

    // The catalogue's names lower-cased once, not on every keystroke; made again when the catalogue
    // changes.
    const std::vector<std::string>& LowerNames(const std::vector<MusicData>& catalogue);
    std::vector<std::string> m_LowerNames;
    const MusicData* m_LowerNamesOf = nullptr;
    size_t m_LowerNamesCount = 0;
    std::string m_Text;

    nlohmann::json m_Fields = nlohmann::json::object();
    bool m_SetUp = false;
    bool m_Bound = false;
};

}  // namespace dravo
