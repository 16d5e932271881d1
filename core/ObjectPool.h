#pragma once
// Deactivated copies of template objects, queued by name, so gameplay never creates or destroys scene
// objects mid-run. Pooled objects sit inactive under the pool's own scene object; an object's name is
// its pool key. The pool never creates objects on demand and never destroys them itself.
#include <deque>
#include <map>
#include <string>

#include "core/Singleton.h"
#include "engine/scene/GameObject.h"

namespace dravo {

class ObjectPool : public Singleton<ObjectPool> {
public:
    void OnDestroy() override;

    // Adds poolSize inactive copies named exactly as the template (copies of the whole subtree).
    void CreatePool(engine::GameObject* templateObj, int poolSize);
    // The front object of the queue, activated (still under the pool's object); nothing when empty.
    engine::GameObject* GetObjectFromPool(const std::string& objName);
    bool IsContains(const std::string& objName) const;
    // Files obj under its current name, under the pool's object, inactive.
    void ReturnObjectToPool(engine::GameObject* obj);

    const std::map<std::string, std::deque<engine::GameObject*>>& Pools() const { return m_ObjectPool; }

private:
    std::map<std::string, std::deque<engine::GameObject*>> m_ObjectPool;
};

}  // namespace dravo
