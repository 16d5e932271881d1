#pragma once
// The common part of the run's actor and the store's preview actor: the skin record, and the facing
// correction that the two skins modelled the other way round need on their first child.
#include <cstdlib>

#include <glm/glm.hpp>

#include "data/ActorData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/Entity.h"

namespace dravo {

class ActorEntityBase : public Entity {
public:
    void OnInit(TableRef table) override {
        Entity::OnInit(table);
        // A copy: the caller's row may be a temporary or be reordered by the store.
        if (const ActorTable* row = table.As<ActorTable>()) mActorTable = *row;
        mTable = TableRef(&mActorTable);
    }

    ActorTable mActorTable;

protected:
    // Skins 10012 and 10013 face backwards and sit low in their models.
    static bool NeedsChildCorrection(int skinId) { return skinId / 2 == 5006; }
    // The skin id before a record arrives is the pool name the object carries.
    int SkinIdOfObject() const {
        if (mActorTable.id != 0) return mActorTable.id;
        return GetGameObject() ? std::atoi(GetGameObject()->Name().c_str()) : 0;
    }
    void ApplyChildCorrection() {
        if (!GetGameObject() || !NeedsChildCorrection(SkinIdOfObject())) return;
        engine::Transform& t = GetGameObject()->GetTransform();
        m_ChildZero = t.ChildCount() > 0 ? t.GetChild(0) : nullptr;
        if (!m_ChildZero) return;
        m_ChildZero->SetLocalEulerAngles(m_LocalAngles);
        m_ChildZero->SetLocalPosition(m_LocalPos);
    }

public:
    engine::Transform* m_ChildZero = nullptr;
    glm::vec3 m_LocalAngles{0.0f, 180.0f, 0.0f};
    glm::vec3 m_LocalPos{0.0f, 0.2f, 0.0f};
};

}  // namespace dravo
