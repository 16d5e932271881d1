// The parts of the skin data that read or complete the player's save.
#include "data/ActorDataMgr.h"
#include "data/PlayerDataMgr.h"

namespace dravo {

void ActorDataMgr::OnInit(std::string_view content) {
    if (!ReadActorTable(content)) return;
    PlayerDataMgr* save = PlayerDataMgr::Instance();
    save->AddAllActorData(m_ActorList);
    m_CurSelectedActorTable = Copy(GetTableById(save->CurActorId()));
}

int ActorDataMgr::RandomActorName() {
    return RandomActorName(m_WornActorId != 0 ? m_WornActorId : PlayerDataMgr::Instance()->CurActorId());
}

}  // namespace dravo
