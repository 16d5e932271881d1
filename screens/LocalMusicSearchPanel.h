#pragma once
// The device-music list: every audio file of the device music library, or those whose name
// (extension included) holds the search text in any case, in a recycling list of 202-unit rows, with
// a search field and a button that empties it. A note says when the device has no songs, another
// when the search finds none.
//
// Template fields (paths below the component's node): "m_SearchScroller" (the list's viewport; its
// list view and clip mask are made there when the template has none), "m_MusicItem" (template
// address of the file cell), "m_SearchInputField" (the field; its shown text is its "Text" child
// and its placeholder its "Placeholder" child unless "m_InputText" and "m_Placeholder" say
// otherwise), "m_ClearInput", "m_EmptyTip", "m_NoMatchTip".
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/LocalMusicDataMgr.h"
#include "engine/scene/Component.h"
#include "engine/ui/ListDataSource.h"
#include "ui/ListCellTemplate.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class GameObject;
class InputField;
class RecyclingListView;
class Text;
}  // namespace engine

namespace dravo {

class UIButton;

class LocalMusicSearchPanel : public engine::Component, public engine::IListDataSource {
public:
    static constexpr float kCellHeight = 202.0f;

    LocalMusicSearchPanel() = default;
    explicit LocalMusicSearchPanel(const nlohmann::json& fields);

    std::vector<AudioFile> data;
    engine::RecyclingListView* m_SearchScroller = nullptr;
    std::string m_MusicItem = "LocalMusicItem";
    engine::InputField* m_SearchInputField = nullptr;
    UIButton* m_ClearInput = nullptr;
    engine::GameObject* m_EmptyTip = nullptr;
    engine::GameObject* m_NoMatchTip = nullptr;

    void OnSearchInput(const std::string& text);
    void OnEndEdit(const std::string& text);
    void OnClearInput(engine::PointerEventData&);
    // The field takes the font of the player's language.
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
    void Bind(bool bind);
    void ShowTips();
    void OnFieldChanged(const std::string& text) { OnSearchInput(text); }

    nlohmann::json m_Fields = nlohmann::json::object();
    engine::Text* m_InputText = nullptr;
    engine::Text* m_Placeholder = nullptr;
    bool m_Started = false;
    bool m_Bound = false;
};

}  // namespace dravo
