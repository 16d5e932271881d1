#include "data/ActorDataMgr.h"

#include <algorithm>

#include "core/GlobalEnum.h"
#include "core/Tools.h"
#include "engine/log/Log.h"

namespace dravo {

bool ActorDataMgr::ReadActorTable(std::string_view content) {
    m_ActorList.clear();
    m_CurSelectedActorTable.reset();
    m_RandomIndexList.clear();  // positions of a former table mean nothing now
    std::optional<jsonread::Json> root;
    if (!content.empty()) root = jsonread::Parse(content);
    if (root && root->is_array()) m_ActorList = jsonread::Rows<ActorTable>(*root, ParseActorTable);
    if (m_ActorList.empty()) {
        engine::Log::Error("角色列表没有读取到");
        return false;
    }
    return true;
}

const ActorTable* ActorDataMgr::GetTableById(int id) const {
    for (const ActorTable& a : m_ActorList)
        if (a.id == id) return &a;
    return nullptr;
}

void ActorDataMgr::OnChangeCurSelectedActor(int id) {
    if (m_CurSelectedActorTable && m_CurSelectedActorTable->id == id) return;
    m_CurSelectedActorTable = Copy(GetTableById(id));
}

int ActorDataMgr::RandomActorName(int wornActorId) {
    const int n = static_cast<int>(m_ActorList.size());
    if (n == 0) return 0;

    auto position = [&](auto pred) {
        auto it = std::find_if(m_ActorList.begin(), m_ActorList.end(), pred);
        return it == m_ActorList.end() ? -1 : static_cast<int>(it - m_ActorList.begin());
    };
    const int worn = position([&](const ActorTable& a) { return a.id == wornActorId; });
    const int firstFree = position([](const ActorTable& a) {
        return a.unlock_type == static_cast<int32_t>(GlobalEnum::ActorUnlockType::Free);
    });

    auto candidates = [&](bool skipFirstFree) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            if (i == worn || (skipFirstFree && i == firstFree)) continue;
            if (std::find(m_RandomIndexList.begin(), m_RandomIndexList.end(), i) != m_RandomIndexList.end())
                continue;
            out.push_back(i);
        }
        return out;
    };

    int pos = 0;
    if (n < 3) {
        // Too few skins for a cycle: show another skin than the worn one, the first free one only
        // if there is no other, the single skin of a one-row table as a last resort.
        std::vector<int> c = candidates(true);
        if (c.empty()) c = candidates(false);
        pos = c.empty() ? 0 : c[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(c.size())))];
    } else if (static_cast<int>(m_RandomIndexList.size()) < n - 2) {
        // A uniform draw among the allowed positions, which is what redrawing until one is
        // allowed gives, without the open-ended loop. At most two positions are excluded besides
        // the drawn ones, so at least one remains.
        std::vector<int> c = candidates(true);
        if (c.empty()) return m_ActorList[0].id;  // cannot happen; never index an empty list
        pos = c[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(c.size())))];
        m_RandomIndexList.push_back(pos);
    } else {
        pos = m_RandomIndexList[static_cast<size_t>(Tools::SysRandom(0, static_cast<int>(m_RandomIndexList.size())))];
        m_RandomIndexList.clear();
    }
    return m_ActorList[static_cast<size_t>(pos)].id;
}

}  // namespace dravo
