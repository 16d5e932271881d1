#include "scene/SceneComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "scene/MoonSenceEntity.h"
#include "scene/SenceCtrl.h"

namespace dravo {

void RegisterSceneComponentTypes() {
    engine::ComponentRegistry::Register<MoonSenceEntity>("MoonSenceEntity");
    engine::ComponentRegistry::Register<SenceCtrl>("SenceCtrl");
}

}  // namespace dravo
