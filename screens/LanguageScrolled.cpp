/*
 * Supplies the rows of the language list. Awake finds or makes the list view, Start fills the data
 * and connects this object as its source, and from then on the view asks for count, height and
 * cells as it needs them. A row's index equals its language's enum value, which the jump in Start
 * depends on.
 */
#include "screens/LanguageScrolled.h"

#include "data/PlayerDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask2D.h"
#include "screens/LanguageItem.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"

namespace dravo {

LanguageScrolled::LanguageScrolled(const nlohmann::json& fields) : m_Fields(fields) {
    if (auto it = fields.find("m_Item"); it != fields.end() && it->is_string()) m_Item = it->get<std::string>();
}

void LanguageScrolled::Awake() {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* view =
        m_Fields.contains("m_Scrolled") ? UINodeRef::Find(root, UINodeRef::PathFor(m_Fields, "m_Scrolled")) : root;
    // A path that finds no node falls back to the component's own node.
    if (!view) view = root;
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_Scrolled = view->GetComponent<engine::RecyclingListView>();
    if (!m_Scrolled) m_Scrolled = view->AddComponent<engine::RecyclingListView>();
}

// The data is filled before ReloadData so that the view finds its rows. The list then jumps only
// for values above 8: language 16 puts row 8 at the jump target, while language 8 or lower leaves
// the list at its start.
void LanguageScrolled::Start() {
    data.clear();
    for (int i = 0; i <= static_cast<int>(GlobalEnum::LangType::HI); ++i) data.push_back(static_cast<GlobalEnum::LangType>(i));
    if (!m_Scrolled) return;
    m_Scrolled->SetDataSource(this);
    m_Scrolled->ReloadData();
    // The marked row is in view: languages at the end of the list (Hindi) start below the screen.
    if (std::optional<GlobalEnum::LangType> current = LangTypeFromString(PlayerDataMgr::Instance()->Lang());
        current && static_cast<int>(*current) > 8)
        m_Scrolled->JumpToIndex(static_cast<int>(*current) - 8);
}

void LanguageScrolled::OnDestroy() {
    // The view is told to forget this source, as it may outlive it; a view already destroyed is
    // not touched.
    if (m_Scrolled && !m_Scrolled->IsDestroyed()) m_Scrolled->SetDataSource(nullptr);
}

int LanguageScrolled::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

float LanguageScrolled::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* LanguageScrolled::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    engine::GameObject* obj = DequeueOrMakeCell(list, m_Item);
    if (!obj) return nullptr;
    // Runs for reused cells too, since they still show the row they held before.
    if (auto* item = obj->GetComponent<LanguageItem>()) item->OnInit(data[static_cast<size_t>(index)]);
    return obj;
}

}  // namespace dravo
