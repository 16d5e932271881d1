/*
 * Keeps one queue of inactive objects per name. CreatePool fills a queue, GetObjectFromPool takes
 * from its front and ReturnObjectToPool appends to its back, so copies are reused in rotation.
 */
#include "core/ObjectPool.h"

#include "core/Tools.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace dravo {

void ObjectPool::OnDestroy() {
    Singleton<ObjectPool>::OnDestroy();
    m_ObjectPool.clear();  // the pooled objects go with the pool's object
}

void ObjectPool::CreatePool(engine::GameObject* templateObj, int poolSize) {
    if (!templateObj) {
        engine::Log::Error("缓存池模板为空，无法创建缓存池");
        return;
    }
    const std::string key = templateObj->Name();
    auto& queue = m_ObjectPool[key];
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = engine::Instantiate(*templateObj, &GetTransform());
        // The name is the key on return, so each copy must carry the template's exact name to get
        // back to this queue.
        copy->SetName(key);
        copy->SetActive(false);
        queue.push_back(copy);
    }
}

engine::GameObject* ObjectPool::GetObjectFromPool(const std::string& objName) {
    // Checked before indexing: operator[] would add an empty queue for an unknown name, and
    // front() on an empty deque is undefined.
    if (!IsContains(objName)) {
        std::string text = "缓存池中没有找到{0}的物体，返回null";
        text.replace(text.find("{0}"), 3, objName);
        Tools::Debug(GlobalEnum::DebugColor::Yellow, text);
        return nullptr;
    }
    auto& queue = m_ObjectPool[objName];
    engine::GameObject* obj = queue.front();
    queue.pop_front();
    obj->SetActive(true);
    return obj;
}

bool ObjectPool::IsContains(const std::string& objName) const {
    auto it = m_ObjectPool.find(objName);
    return it != m_ObjectPool.end() && !it->second.empty();
}

void ObjectPool::ReturnObjectToPool(engine::GameObject* obj) {
    if (!obj) return;
    obj->GetTransform().SetParent(&GetTransform());
    // Creates the queue if this name has none yet.
    m_ObjectPool[obj->Name()].push_back(obj);
    obj->SetActive(false);
}

}  // namespace dravo
