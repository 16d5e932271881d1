/*
 * Turns a load type into a loader singleton, asked for afresh on each call and never stored here.
 */
#include "core/ResourceMgr.h"

#include "core/AssetBundleLoader.h"
#include "core/ResourcesLoader.h"

namespace dravo {

IResourceMgr* ResourceMgr::GetManager(GlobalEnum::LoadType type) {
    if (type == GlobalEnum::LoadType::Resource) return ResourcesLoader::Instance();
    return AssetBundleLoader::Instance();
}

}  // namespace dravo
