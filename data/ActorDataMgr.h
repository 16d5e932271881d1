#pragma once
// The skin table, the skin selected in the store, and the draw of skins shown on skin pickups.
#include <optional>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/ActorData.h"

namespace dravo {

class ActorDataMgr : public SingletonData<ActorDataMgr> {
public:
    ActorDataMgr() = default;

    // Reads the skin table, lets the save add a record for every skin it lacks and selects the
    // save's skin in use. An empty or unreadable text leaves no skins and is logged.
    void OnInit(std::string_view content);
    // The table part of OnInit: replaces the rows and clears the selection and the pickup draw;
    // false (logged) when no skin could be read.
    bool ReadActorTable(std::string_view content);
    // The first row with that id, or nothing. Do not keep it: the store reorders the list.
    const ActorTable* GetTableById(int id) const;
    // Selects skin id unless it is selected already.
    void OnChangeCurSelectedActor(int id);

    // Id of a skin for a skin pickup: never the worn skin nor the first free skin, and no repeat
    // until every other skin has been shown once.
    int RandomActorName(int wornActorId);
    // As above for the skin the actor wears now (OnChangeWornActor; the save's skin in use
    // until the actor has been dressed).
    int RandomActorName();
    // The actor controller reports the skin it dresses the actor in.
    void OnChangeWornActor(int id) { m_WornActorId = id; }

    const std::vector<ActorTable>& ActorList() const { return m_ActorList; }
    // The store orders the list in place before showing it.
    std::vector<ActorTable>& ActorList() { return m_ActorList; }
    const ActorTable* CurSelectedActorTable() const {
        return m_CurSelectedActorTable ? &*m_CurSelectedActorTable : nullptr;
    }
    const std::vector<int>& RandomIndexList() const { return m_RandomIndexList; }

private:
    std::optional<ActorTable> Copy(const ActorTable* t) const {
        return t ? std::optional<ActorTable>(*t) : std::nullopt;
    }

    std::vector<ActorTable> m_ActorList;
    // A copy, so that reordering the list does not change the selection.
    std::optional<ActorTable> m_CurSelectedActorTable;
    std::vector<int> m_RandomIndexList;
    int m_WornActorId = 0;
};

}  // namespace dravo
