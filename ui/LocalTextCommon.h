#pragma once
// A text that shows a row of the language table in the player's language and follows language
// changes while it is enabled (it catches up when enabled again).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "data/LanguageData.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace dravo {

class LocalTextCommon : public engine::Component {
public:
    LocalTextCommon() = default;
    // "m_LangId": the table row shown (0: the text is set by code).
    explicit LocalTextCommon(const nlohmann::json& fields);

    engine::Text* m_Text = nullptr;
    int m_LangId = 0;
    std::optional<LanguageTable> m_Table;
    int m_FontSize = 0;

    // Takes the row m_LangId (when not 0) and shows it.
    virtual void OnInit();
    void OnInit(int id);
    virtual void OnSetText(const std::string& text);
    // The row's text in the save's language; the text stays as it is without a row or for a
    // language outside the table.
    void OnChangeLanguageNotify();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The text of row in the save's language, or nothing (traced) when there is no row or the
    // language is not one of the table's.
    static std::optional<std::string> TextInPlayerLanguage(const std::optional<LanguageTable>& row, int id);
    static std::optional<LanguageTable> FindRow(int id);

protected:
    void Subscribe();
    void Unsubscribe();
};

}  // namespace dravo
