/*
 * Turns a scene row into a placed object by asking the pool for a copy named after the row's id.
 * On a pool miss it loads the template, creates the pool from it and tries once more. m_CurEntity
 * remembers the placed entity until OnDestroyObj.
 */
#include "scene/SenceCtrl.h"

#include <string>

#include "core/IResourceMgr.h"
#include "core/ObjectPool.h"
#include "core/ResourceMgr.h"
#include "core/Tools.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace dravo {

void SenceCtrl::OnInit(TableRef table, engine::Action<> callBack) { Place(table, std::move(callBack), true); }

void SenceCtrl::Place(TableRef table, engine::Action<> callBack, bool mayLoad) {
    mBaseTable = table;
    if (!table) return;
    const std::string address = std::to_string(table->id);
    auto* pool = ObjectPool::Instance();
    if (!pool) return;
    // A row with id 7 asks for "7"; the same string is the load address below.
    if (engine::GameObject* obj = pool->GetObjectFromPool(address)) {
        obj->GetTransform().SetParent(&GetTransform(), false);
        m_CurEntity = obj->GetComponent<Entity>();
        if (m_CurEntity) m_CurEntity->OnInit(table);
        Tools::Notify(callBack);
        return;
    }
    if (!mayLoad) {
        // The template loaded but its copies are filed under another name: loading again would never end.
        engine::Log::Error("Scene template " + address + " does not pool under its own name");
        return;
    }
    IResourceMgr* loader = ResourceMgr::GetManager(GlobalEnum::LoadType::Resource);
    if (!loader) return;
    std::weak_ptr<int> alive = m_Alive;
    loader->LoadAsset<engine::GameObject>(
        address,
        [this, alive, table, callBack](engine::GameObject* templateObj) {
            // m_Alive dies with this controller, so the test must come before Place uses this.
            if (alive.expired() || !templateObj) return;
            if (auto* p = ObjectPool::Instance()) p->CreatePool(templateObj, 1);
            // Passing false limits the retry to a single load.
            Place(table, callBack, false);
        },
        false);
}

void SenceCtrl::OnDestroyObj() {
    if (m_CurEntity) m_CurEntity->DestroyObj();
    m_CurEntity = nullptr;
}

}  // namespace dravo
