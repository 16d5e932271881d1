/*
 * Fills the component registry with the scene classes, each stored under its own class name, in
 * one flat list.
 */
#include "scene/SceneComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "scene/AdaptUICamera.h"
#include "scene/CameraFollow.h"
#include "scene/EffectsMgr.h"
#include "scene/FxEntity.h"
#include "scene/MainCameraAdapt.h"
#include "scene/MoonSenceEntity.h"
#include "scene/Move_UV.h"
#include "scene/MusicLine.h"
#include "scene/RoadLightEntity.h"
#include "scene/SenceCtrl.h"
#include "scene/UiParticles.h"

namespace dravo {

// The strings are lookup keys, so renaming a class means keeping its old key or changing whatever
// names it. Registration has to come before anything is built by these names.
void RegisterSceneComponentTypes() {
    using engine::ComponentRegistry;
    // Keys repeat the class names letter for letter, the "Sence" spelling included.
    ComponentRegistry::Register<MoonSenceEntity>("MoonSenceEntity");
    ComponentRegistry::Register<SenceCtrl>("SenceCtrl");
    ComponentRegistry::Register<RoadLightEntity>("RoadLightEntity");
    ComponentRegistry::Register<MusicLine>("MusicLine");
    ComponentRegistry::Register<FxEntity>("FxEntity");
    ComponentRegistry::Register<EffectsMgr>("EffectsMgr");
    ComponentRegistry::Register<UiParticles>("UiParticles");
    ComponentRegistry::Register<Move_UV>("Move_UV");
    ComponentRegistry::Register<CameraFollow>("CameraFollow");
    ComponentRegistry::Register<MainCameraAdapt>("MainCameraAdapt");
    // The panel framework adds it by this name to panels whose ctrl asks for it.
    ComponentRegistry::Register<AdaptUICamera>("AdaptUICamera");
}

}  // namespace dravo
