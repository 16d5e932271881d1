/*
 * Ties the type names written in templates to the component classes built for them. The strings
 * are independent of the C++ names, so a class can be renamed here without touching templates as
 * long as its string stays.
 */
#include "ui/UIComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/UiTemplateTypes.h"
#include "ui/ButtonTransition.h"
#include "ui/CircleImage.h"
#include "ui/EmptyImage.h"
#include "ui/LocalTextCommon.h"
#include "ui/LocalTextMeshCommon.h"
#include "ui/TextAutoScrolling.h"
#include "ui/TextRefreshOptimizer.h"
#include "ui/UIBasePanelCtrl.h"
#include "ui/UIButton.h"
#include "ui/UIEvent.h"
#include "ui/UIManager.h"
#include "ui/UISlider.h"

namespace dravo {

void RegisterUIComponentTypes() {
    using engine::ComponentRegistry;
    engine::RegisterUiTemplateTypes();
    ComponentRegistry::Register<UIManager>("UIManager");
    // The base ctrl is registered too, so a panel with no widget fields to bind can name it
    // directly and still get its flags and canvas.
    ComponentRegistry::Register<UIBasePanelCtrl>("UIBasePanelCtrl");
    ComponentRegistry::Register<UIEvent>("UIEvent");
    ComponentRegistry::Register<UIButton>("UIButton");
    ComponentRegistry::Register<ButtonTransition>("ButtonTransition");
    ComponentRegistry::Register<UISlider>("UISlider");
    ComponentRegistry::Register<EmptyImage>("EmptyImage");
    // The class sits in another namespace, but its template name carries no prefix.
    ComponentRegistry::Register<Ostrand::CircleImage>("CircleImage");
    ComponentRegistry::Register<TextAutoScrolling>("TextAutoScrolling");
    ComponentRegistry::Register<LocalTextCommon>("LocalTextCommon");
    ComponentRegistry::Register<LocalTextMeshCommon>("LocalTextMeshCommon");
    ComponentRegistry::Register<TextRefreshOptimizer>("TextRefreshOptimizer");
    ComponentRegistry::Register<TextVertexGradient>("TextVertexGradient");
}

}  // namespace dravo
