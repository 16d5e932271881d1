#include "game/GameComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/BarrierEntity.h"
#include "game/NoteEntity.h"
#include "game/SettlementPanel.h"

namespace dravo {

void RegisterGameComponentTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<NoteEntity>("NoteEntity");
    ComponentRegistry::Register<BarrierEntity>("BarrierEntity");
    SettlementPanel::RegisterTypes();
}

}  // namespace dravo
