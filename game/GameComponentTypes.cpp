#include "game/GameComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ActorCtrl.h"
#include "game/ActorEntity.h"
#include "game/BarrierEntity.h"
#include "game/NoteCtrl.h"
#include "game/EmptyActorEntity.h"
#include "game/NoteEntity.h"

namespace dravo {

void RegisterGameComponentTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<NoteEntity>("NoteEntity");
    ComponentRegistry::Register<BarrierEntity>("BarrierEntity");
    ComponentRegistry::Register<NoteCtrl>("NoteCtrl");
    ComponentRegistry::Register<ActorEntity>("ActorEntity");
    ComponentRegistry::Register<EmptyActorEntity>("EmptyActorEntity");
    ComponentRegistry::Register<ActorCtrl>("ActorCtrl");
}

}  // namespace dravo
