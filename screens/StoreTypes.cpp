#include "screens/StoreTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/ReadyStoreItem.h"
#include "screens/ReadyStorePanel.h"
#include "screens/StoreCellView.h"
#include "screens/StoreItem.h"
#include "screens/StorePanel.h"

namespace dravo {

namespace {
template <typename T>
void Add(const char* name) {
    if (!engine::ComponentRegistry::Contains(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

void RegisterStoreTypes() {
    Add<StorePanel>("StorePanel");
    Add<StoreCellView>("StoreCellView");
    Add<StoreItem>("StoreItem");
    Add<ReadyStorePanel>("ReadyStorePanel");
    Add<ReadyStoreItem>("ReadyStoreItem");
}

}  // namespace dravo
