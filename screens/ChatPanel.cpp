/*
 * Keeps a copy of the chat song list and feeds it to a recycling list, one fixed-height row per
 * entry. Awake finds or builds the list and registers this page as its data source; each showing
 * then fetches the songs again, reloads and jumps to the last singer's row. The list calls back
 * into CellCount and CellForRow, which read that copy, so it is replaced before the reload.
 */
#include "screens/ChatPanel.h"

#include "data/ChatDataMgr.h"
#include "data/MusicListDataMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RecyclingListView.h"
#include "screens/ChatSingerItem.h"
#include "ui/LayoutMirror.h"
#include "ui/ListCellTemplate.h"
#include "ui/UINodeRef.h"

namespace dravo {

ChatPanel::ChatPanel(const nlohmann::json& fields) : m_Fields(fields) {
    if (auto it = fields.find("m_SingerItem"); it != fields.end() && it->is_string()) m_SingerItem = it->get<std::string>();
}

// Before the first frame: the list, with this page as its data source.
void ChatPanel::Awake() {
    FollowsWritingDirection::AttachPart(GetGameObject(), "Header");
    engine::GameObject* view = UINodeRef::Resolve<engine::GameObject>(GetGameObject(), m_Fields, "m_Scroller");
    // A template that names no viewport makes the page's own object the viewport.
    if (!view) view = GetGameObject();
    if (!view->GetComponent<engine::RectMask2D>()) view->AddComponent<engine::RectMask2D>();
    m_Scroller = view->GetComponent<engine::RecyclingListView>();
    if (!m_Scroller) m_Scroller = view->AddComponent<engine::RecyclingListView>();
    m_Scroller->SetDataSource(this);
}

void ChatPanel::OnDestroy() {
    // The list may be destroyed before this page; if it outlives the page, it must not keep a
    // pointer to it.
    if (m_Scroller && !m_Scroller->IsDestroyed()) m_Scroller->SetDataSource(nullptr);
}

void ChatPanel::OnShowPanel(bool isShow) {
    engine::GameObject* page = GetGameObject();
    // The page lives in the main panel's slot, which the panel's template keeps hidden.
    if (isShow)
        if (engine::Transform* slot = page->GetTransform().GetParent()) slot->GetGameObject()->SetActive(true);
    page->SetActive(isShow);
    // Hiding leaves the rows and the copied songs as they are; only a showing refreshes them.
    if (!isShow || !m_Scroller) return;
    data = MusicListDataMgr::Instance()->ChatMusicList();
    m_Scroller->ReloadData();
    if (int row = CurSingerRow(); row >= 0) m_Scroller->JumpToIndex(row, 0.5f, 0.0f);
}

int ChatPanel::CurSingerRow() const {
    const std::string& singer = ChatDataMgr::Instance()->CurChatSinger();
    // Without this check, an empty name would match an entry whose singer is empty.
    if (singer.empty()) return -1;
    for (size_t i = 0; i < data.size(); ++i)
        if (data[i].singer == singer) return static_cast<int>(i);
    return -1;
}

int ChatPanel::CellCount(engine::RecyclingListView&) { return static_cast<int>(data.size()); }

float ChatPanel::CellSize(engine::RecyclingListView&, int) { return kCellHeight; }

engine::GameObject* ChatPanel::CellForRow(engine::RecyclingListView& list, int index) {
    if (index < 0 || index >= static_cast<int>(data.size())) return nullptr;
    engine::GameObject* obj = DequeueOrMakeCell(list, m_SingerItem);
    if (auto* item = obj ? obj->GetComponent<ChatSingerItem>() : nullptr) item->OnInit(data[static_cast<size_t>(index)]);
    return obj;
}

}  // namespace dravo
