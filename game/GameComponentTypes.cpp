#include "game/GameComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/BarrierEntity.h"
#include "game/DiamondsEntity.h"
#include "game/NoteEntity.h"
#include "game/PropCtrl.h"
#include "game/StarEntity.h"
#include "game/TextEntity.h"

namespace dravo {

void RegisterGameComponentTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<NoteEntity>("NoteEntity");
    ComponentRegistry::Register<BarrierEntity>("BarrierEntity");
    ComponentRegistry::Register<DiamondsEntity>("DiamondsEntity");
    ComponentRegistry::Register<StarEntity>("StarEntity");
    ComponentRegistry::Register<TextEntity>("TextEntity");
    ComponentRegistry::Register<PropCtrl>("PropCtrl");
}

}  // namespace dravo
