#include "game/GameComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/BarrierEntity.h"
#include "game/NoteCtrl.h"
#include "game/NoteEntity.h"

namespace dravo {

void RegisterGameComponentTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<NoteEntity>("NoteEntity");
    ComponentRegistry::Register<BarrierEntity>("BarrierEntity");
    ComponentRegistry::Register<NoteCtrl>("NoteCtrl");
}

}  // namespace dravo
