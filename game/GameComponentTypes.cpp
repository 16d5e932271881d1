/*
 * Binds gameplay component classes to the names templates use for them, ending with the types that
 * SettlementPanel registers for itself.
 */
#include "game/GameComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ActorCtrl.h"
#include "game/ActorEntity.h"
#include "game/BarrierEntity.h"
#include "game/NoteCtrl.h"
#include "game/EmptyActorEntity.h"
#include "game/DiamondsEntity.h"
#include "game/NoteEntity.h"
#include "game/PropCtrl.h"
#include "game/StarEntity.h"
#include "game/TextEntity.h"
#include "game/SettlementPanel.h"

namespace dravo {

void RegisterGameComponentTypes() {
    using engine::ComponentRegistry;
    // The string is the lookup key, separate from the C++ class name: renaming a class leaves
    // templates working as long as its string stays. A new component that templates use needs its
    // own entry here.
    ComponentRegistry::Register<NoteEntity>("NoteEntity");
    ComponentRegistry::Register<BarrierEntity>("BarrierEntity");
    ComponentRegistry::Register<NoteCtrl>("NoteCtrl");
    ComponentRegistry::Register<ActorEntity>("ActorEntity");
    ComponentRegistry::Register<EmptyActorEntity>("EmptyActorEntity");
    ComponentRegistry::Register<ActorCtrl>("ActorCtrl");
    ComponentRegistry::Register<DiamondsEntity>("DiamondsEntity");
    ComponentRegistry::Register<StarEntity>("StarEntity");
    ComponentRegistry::Register<TextEntity>("TextEntity");
    ComponentRegistry::Register<PropCtrl>("PropCtrl");
    SettlementPanel::RegisterTypes();
}

}  // namespace dravo
