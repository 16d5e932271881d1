/*
 * Takes one pooled light per id in the theme row, sets them all up, and reports the level ready
 * when the last of them has answered. The wait lives in a small shared record that m_Load owns,
 * while the lights' callbacks hold it only weakly, so dropping m_Load cancels the wait.
 * m_EntityList keeps the lights for the colour sweep until OnDestroyObj hands them back.
 */
#include "game/PropCtrl.h"

#include "core/ObjectPool.h"
#include "core/Tools.h"
#include "core/events/EventManager.h"
#include "data/GameDataMgr.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "scene/RoadLightEntity.h"

namespace dravo {

namespace {
// Only the address matters: it is passed to FromClosure beside the owner, and the value is not
// read here.
constexpr char kRoadLightDoneToken = 0;
}  // namespace

void PropCtrl::OnEnable() { EventManager::OnChangeColor.AddEventHandler(engine::MakeAction<&PropCtrl::OnChangeColor>(this)); }

// The action is built from the same method and object as in OnEnable, which is what lets the
// removal match the handler added there.
void PropCtrl::OnDisable() {
    EventManager::OnChangeColor.RemoveEventHandler(engine::MakeAction<&PropCtrl::OnChangeColor>(this));
}

// With its only lasting owner gone, the wait expires, and a light that answers later does nothing.
void PropCtrl::OnDestroy() { m_Load.reset(); }

void PropCtrl::OnInit(TableRef table, engine::Action<> callBack) {
    BaseGameCtrl::OnInit(table, callBack);
    m_ResTable = table.As<GameResTable>();
    if (!m_ResTable) {
        engine::Log::Error("创建跳台时，资源管理表转换出错，请检查逻辑是否正确。");
        return;
    }
    m_RoadLightIdList = m_ResTable->road_light_id;

    // All lights are taken and set up first, so that a light that is ready at once cannot finish the
    // load before the others are counted.
    ObjectPool* pool = ObjectPool::Instance();
    GameDataMgr* data = GameDataMgr::Instance();
    std::vector<RoadLightEntity*> started;
    for (int32_t id : m_RoadLightIdList) {
        engine::GameObject* obj = pool ? pool->GetObjectFromPool(m_LightEntityName) : nullptr;
        RoadLightEntity* light = obj ? obj->GetComponent<RoadLightEntity>() : nullptr;
        if (!light) {
            // The level still loads, one light short.
            engine::Log::Error("road light " + std::to_string(id) + " could not be taken from pool " + m_LightEntityName);
            // An object without the light component goes back to the pool; otherwise it would stay
            // taken with nobody holding it.
            if (obj) pool->ReturnObjectToPool(obj);
            continue;
        }
        obj->GetTransform().SetParent(&GetTransform(), false);
        light->OnInit(TableRef(data->GetPropTable(id)));
        m_EntityList.push_back(light);
        started.push_back(light);
    }

    auto load = std::make_shared<RoadLightLoad>();
    load->callBack = std::move(callBack);
    // Only lights that were really taken are counted. With four ids and one failure this is 3;
    // counting the ids would leave the load waiting for a fourth answer.
    load->expected = started.size();
    // Replacing m_Load also drops the wait of an earlier load.
    m_Load = load;
    if (started.empty()) {
        // Nothing to wait for: the level load goes on.
        m_Load.reset();
        Tools::Notify(load->callBack);
        return;
    }
    std::weak_ptr<RoadLightLoad> weak = load;
    engine::Action<> done =
        engine::Action<>::FromClosure(this, &kRoadLightDoneToken, [weak] { OnRoadLightFinish(weak); });
    // The loop runs over the local list because the last answer may arrive inside it and start the
    // callback, while m_EntityList can be cleared by a tear-down.
    for (RoadLightEntity* light : started) light->OnInitRoadLight(done);
}

void PropCtrl::OnRoadLightFinish(const std::weak_ptr<RoadLightLoad>& weak) {
    std::shared_ptr<RoadLightLoad> load = weak.lock();
    // With three lights, answers one and two stop at the next check and the third goes on to the
    // callback. A fourth answer stops here, so the callback runs once.
    if (!load || load->finished >= load->expected) return;
    if (++load->finished < load->expected) return;
    engine::Action<> callBack = std::move(load->callBack);
    Tools::Notify(callBack);
}

void PropCtrl::OnChangeColor() {
    const int index = GameDataMgr::Instance()->ColorIndex();
    if (index >= 0 && index < static_cast<int>(m_EntityList.size())) m_EntityList[static_cast<size_t>(index)]->RoadAnim();
}

void PropCtrl::OnDestroyObj() {
    // The wait is dropped before the lights are destroyed, so an answer raised during tear-down
    // can't resume the level load. Clearing the list afterwards leaves no returned light for
    // OnChangeColor to reach.
    m_Load.reset();
    for (RoadLightEntity* light : m_EntityList) light->DestroyObj();
    m_EntityList.clear();
}

}  // namespace dravo
