#pragma once
// Picks the asset loader for a packaging kind.
#include "core/GlobalEnum.h"
#include "core/IResourceMgr.h"

namespace dravo {

class ResourceMgr {
public:
    // The ResourcesLoader for LoadType::Resource, the AssetBundleLoader otherwise; nothing once the
    // chosen loader has been destroyed (shutdown).
    static IResourceMgr* GetManager(GlobalEnum::LoadType type);
};

}  // namespace dravo
