/*
 * Ties five component classes to the type names that templates give for them, so it has to run
 * before a template naming one of them is instantiated.
 */
#include "screens/StoreTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/ReadyStoreItem.h"
#include "screens/ReadyStorePanel.h"
#include "screens/StoreCellView.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"

namespace dravo {

void RegisterStoreTypes() {
    engine::ComponentRegistry::RegisterOnce<StorePanel>("StorePanel");
    engine::ComponentRegistry::RegisterOnce<StoreCellView>("StoreCellView");
    engine::ComponentRegistry::RegisterOnce<StoreItem>("StoreItem");
    engine::ComponentRegistry::RegisterOnce<ReadyStorePanel>("ReadyStorePanel");
    engine::ComponentRegistry::RegisterOnce<ReadyStoreItem>("ReadyStoreItem");
}

}  // namespace dravo
