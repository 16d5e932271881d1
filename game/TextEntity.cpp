/*
 * Places a marker on its parent and checks the actor's distance through a repeating timer task
 * until the marker is reached. The task is bound to this object, so each way out, whether pooling,
 * disabling or destruction, goes through StopCheck.
 */
#include "game/TextEntity.h"

#include "core/TimeMgr.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/PlatformServices.h"

namespace dravo {

void TextEntity::OnInit(TableRef table) {
    Entity::OnInit(table);
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0.0f, m_LocalYPos, 0.0f});
    t.SetLocalEulerAngles({0.0f, kLocalYaw, 0.0f});
    TimeMgr* timer = TimeMgr::Instance();
    if (!timer) return;
    // A repeated OnInit would otherwise leave the earlier task registered beside the new one.
    StopCheck();
    m_Checking = true;
    timer->AddTask(engine::Time::DeltaTime(), true, engine::MakeAction<&TextEntity::OnCheckActor>(this), true);
}

void TextEntity::OnCheckActor() {
    IActorLocator* actor = IActorLocator::Current;
    if (actor && glm::distance(actor->ActorPosition(), GetTransform().Position()) <= m_MaxDir) DestroyObj();
}

void TextEntity::StopCheck() {
    if (!m_Checking) return;
    m_Checking = false;
    if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(engine::MakeAction<&TextEntity::OnCheckActor>(this));
}

void TextEntity::DestroyObj() {
    // The task is removed before the marker is handed back, so it cannot fire on a pooled marker.
    StopCheck();
    PropEntityBase::DestroyObj();
}

void TextEntity::OnDisable() { StopCheck(); }

void TextEntity::OnDestroy() { StopCheck(); }

}  // namespace dravo
