/*
 * Hands the entity's object to the pool when one exists.
 */
#include "game/Entity.h"

#include "core/ObjectPool.h"

namespace dravo {

void Entity::DestroyObj() {
    if (auto* pool = ObjectPool::Instance()) pool->ReturnObjectToPool(GetGameObject());
}

}  // namespace dravo
