/*
 * Runs the frame loop over the registered components and controls when objects are freed. Frame
 * runs input hooks, delivers queued messages, walks the components for each phase, runs the late
 * hooks and then flushes queued destructions. Destruction has two stages: objects and components
 * are first marked destroyed and get their callbacks, and Compact frees the memory once no walk or
 * CompactHold is active. Message posting takes a mutex; the object, component and hook lists have
 * none, so they belong to the main loop.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <map>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

World& World::Instance() {
    static World world;
    return world;
}

GameObject* World::Adopt(std::unique_ptr<GameObject> obj) {
    GameObject* raw = obj.get();
    ++m_Counters.objectsCreated;
    m_Owned.push_back(std::move(obj));
    m_ObjectOrder.push_back(raw);
    return raw;
}

bool World::InActiveObject(const Component* c) { return c->GetGameObject()->ActiveInHierarchy(); }

GameObject* World::Find(const std::string& name) const {
    for (GameObject* o : m_ObjectOrder)
        if (!o->IsDestroyed() && o->Name() == name && o->ActiveInHierarchy()) return o;
    return nullptr;
}

void World::Register(Component* c) {
    ++m_Counters.componentsCreated;
    // Numbers only grow, so they give the registration order that m_Walkable is sorted by and let
    // Walk tell components made after it began.
    c->m_Seq = m_NextSeq++;
    m_Components.push_back(c);
}

// Works from the component's current flags, so callers must change the flag first and call this
// after. An unchanged result returns early, which leaves the version alone and spares a running
// walk its new search.
void World::UpdateWalkable(Component* c) {
    bool want = c->m_Enabled && !c->m_Destroyed && c->m_GameObject && c->m_GameObject->m_ActiveInHierarchy;
    if (want == c->m_Walkable) return;
    c->m_Walkable = want;
    ++m_WalkableVersion;
    auto bySeq = [](const Component* a, const Component* b) { return a->m_Seq < b->m_Seq; };
    auto at = std::lower_bound(m_Walkable.begin(), m_Walkable.end(), c, bySeq);
    if (want)
        m_Walkable.insert(at, c);
    else if (at != m_Walkable.end() && *at == c)
        m_Walkable.erase(at);
}

template <typename F>
void World::Walk(F&& f) {
    // Visits, in registration order, every component that was registered when the walk began and is
    // enabled and on an active object when its turn comes: one switched on by an earlier component of
    // the same walk is visited in it, one made during the walk waits for the next. The walk follows
    // m_Walkable as it changes, by order number, so parked pool objects cost nothing.
    const uint64_t last = m_NextSeq - 1;
    ++m_WalkDepth;
    CompactHold hold(*this);
    auto bySeq = [](uint64_t seq, const Component* c) { return seq < c->m_Seq; };
    size_t i = 0;
    while (i < m_Walkable.size()) {
        Component* c = m_Walkable[i];
        if (c->m_Seq > last) break;
        // An unchanged version means the list did not move and the next index is right. Otherwise
        // the place is found again by number: if the list 2, 5, 9 gains 3 while 5 is visited,
        // index 1 now holds 3, and the search for the first number above 5 gives index 3, which is
        // 9.
        uint64_t version = m_WalkableVersion;
        // Only the component's own flag is tested. Queueing an object does not set it on the
        // object's components, so they can still be called until the flush.
        if (!c->m_DestroyPending) f(c);
        if (m_WalkableVersion == version)
            ++i;
        else
            i = static_cast<size_t>(std::upper_bound(m_Walkable.begin(), m_Walkable.end(), c->m_Seq, bySeq) -
                                    m_Walkable.begin());
    }
    // Lowered before the hold's destructor runs at the end of the scope, so the outermost walk no
    // longer counts as walking and its compaction can go ahead.
    --m_WalkDepth;
}

void World::RunHooks(const HookList& hooks, float dt) {
    // Every hook present when the pass begins runs, even one removed by an earlier hook; hooks added
    // during the pass wait for the next frame. The snapshot shares the hooks, so it copies no function.
    if (m_HookBuffers.size() <= static_cast<size_t>(m_HookDepth)) m_HookBuffers.emplace_back();
    // A hook that starts another pass uses the next buffer. The reference stays valid while that
    // pass adds one, since a deque does not move its elements when it grows at the end.
    auto& snapshot = m_HookBuffers[static_cast<size_t>(m_HookDepth)];
    snapshot.clear();
    for (auto& h : hooks) snapshot.push_back(h.second);
    ++m_HookDepth;
    for (size_t i = 0; i < snapshot.size(); ++i) (*snapshot[i])(dt);
    --m_HookDepth;
    snapshot.clear();
}

void World::DeliverMessages() {
    // Messages queued while delivering wait for the next frame.
    {
        // Most frames have no mail; an empty deque still allocates, so none is built for them.
        std::lock_guard<std::mutex> lock(m_MessageMutex);
        if (m_Messages.empty()) return;
    }
    CompactHold hold(*this);
    std::deque<Message> batch;
    {
        std::lock_guard<std::mutex> lock(m_MessageMutex);
        // The batch is taken out so that receivers run without the lock. One that calls
        // SendMessage would otherwise lock the same non-recursive mutex again.
        batch.swap(m_Messages);
    }
    for (Message& m : batch) {
        // Find matches active objects only, so a message to an inactive one is logged and dropped.
        GameObject* target = Find(m.object);
        if (!target) {
            Log::Warning("SendMessage: object " + m.object + " not found");
            continue;
        }
        if (!target->SendMessage(m.method, m.text))
            Log::Warning("SendMessage " + m.method + " has no receiver on " + m.object);
    }
}

void World::Frame(Ticks frameTicks) {
    Time::BeginFrame(frameTicks);
    if (!m_InputHooks.empty()) RunHooks(m_InputHooks, Time::DeltaTime());
    DeliverMessages();
    Walk([](Component* c) {
        if (!c->m_Started) {
            c->m_Started = true;
            c->Start();
        }
    });
    for (int steps = Time::TakeFixedSteps(); steps > 0; --steps) {
        Time::BeginFixedStep();
        Walk([](Component* c) {
            // A component enabled during the fixed steps has not had Start yet, so its first
            // FixedUpdate waits for a later frame.
            if (c->m_Started) c->FixedUpdate();
        });
        Time::EndFixedStep();
    }
    Walk([](Component* c) {
        if (!c->m_Started) {  // enabled since the start pass
            c->m_Started = true;
            c->Start();
        }
        c->Update();
    });
    Walk([](Component* c) {
        if (c->m_Started) c->LateUpdate();
    });
    float dt = Time::DeltaTime();
    {
        // Hooks run outside any walk, so without this hold an object destroyed by one hook could
        // be freed while the pass is still going on.
        CompactHold hold(*this);
        RunHooks(m_Hooks, dt);
    }
    FlushDestroys();
}

void World::SendMessage(std::string objectName, std::string method, std::optional<std::string> text) {
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    m_Messages.push_back({std::move(objectName), std::move(method), std::move(text)});
}

size_t World::PendingMessages() const {
    std::lock_guard<std::mutex> lock(m_MessageMutex);
    return m_Messages.size();
}

// Unlike the frame's passes, this does not check m_Started, so a component can be told of a pause
// before its Start.
void World::ApplicationPause(bool paused) {
    Walk([paused](Component* c) { c->OnApplicationPause(paused); });
}

void World::ApplicationFocus(bool focused) {
    Walk([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void World::ApplicationQuit() {
    Walk([](Component* c) { c->OnApplicationQuit(); });
}

void World::DontDestroyOnLoad(GameObject* obj) {
    // The root is marked because LoadScene looks at roots only; marking a child therefore keeps
    // its whole tree.
    if (obj) obj->GetTransform().Root()->GetGameObject()->m_DontDestroyOnLoad = true;
}

void World::LoadScene() {
    std::vector<GameObject*> roots;
    for (GameObject* o : m_ObjectOrder)
        if (!o->GetTransform().GetParent() && !o->m_DontDestroyOnLoad && !o->IsDestroyed()) roots.push_back(o);
    for (GameObject* r : roots) QueueDestroy(r);
    // Inside a walk the roots stay queued until the flush at the end of the frame. From a message
    // or a frame hook, which run outside a walk, they are destroyed at once.
    if (!Walking()) FlushDestroys();
}

int World::AddLateFrameHook(FrameHook hook) {
    // Both hook lists draw from one counter, so an id from one list matches nothing in the other.
    int id = m_NextHookId++;
    m_Hooks.emplace_back(id, std::make_shared<FrameHook>(std::move(hook)));
    return id;
}

void World::RemoveLateFrameHook(int id) {
    m_Hooks.erase(std::remove_if(m_Hooks.begin(), m_Hooks.end(), [id](auto& h) { return h.first == id; }),
                  m_Hooks.end());
}

int World::AddInputHook(FrameHook hook) {
    int id = m_NextHookId++;
    m_InputHooks.emplace_back(id, std::make_shared<FrameHook>(std::move(hook)));
    return id;
}

void World::RemoveInputHook(int id) {
    m_InputHooks.erase(
        std::remove_if(m_InputHooks.begin(), m_InputHooks.end(), [id](auto& h) { return h.first == id; }),
        m_InputHooks.end());
}

bool World::HasInputHook(int id) const {
    return std::any_of(m_InputHooks.begin(), m_InputHooks.end(), [id](auto& h) { return h.first == id; });
}

bool World::HasLateFrameHook(int id) const {
    return std::any_of(m_Hooks.begin(), m_Hooks.end(), [id](auto& h) { return h.first == id; });
}

void World::QueueDestroy(GameObject* obj) {
    if (obj->m_Destroyed || obj->m_DestroyPending) return;
    obj->m_DestroyPending = true;
    m_PendingObjects.push_back(obj);
}

void World::QueueDestroy(Component* c) {
    if (c->m_Destroyed || c->m_DestroyPending) return;
    c->m_DestroyPending = true;
    m_PendingComponents.push_back(c);
}

void World::FlushDestroys() {
    CompactHold hold(*this);
    // A destruction may queue more (OnDestroy destroying others): loop until none are left.
    while (!m_PendingObjects.empty() || !m_PendingComponents.empty()) {
        // Moved to a local list because OnDestroy may queue more while this one is being read. An
        // entry may also be destroyed along with its parent earlier in the batch, hence the check
        // before each call; the hold keeps such pointers readable.
        auto comps = std::move(m_PendingComponents);
        m_PendingComponents.clear();
        for (Component* c : comps)
            if (!c->m_Destroyed) DestroyComponentNow(c);
        auto objs = std::move(m_PendingObjects);
        m_PendingObjects.clear();
        for (GameObject* o : objs)
            if (!o->m_Destroyed) DestroyNow(o);
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->m_Destroyed) return;
    if (c->m_Live) {
        // Cleared before the call so that a destruction started from OnDisable does not call it a
        // second time.
        c->m_Live = false;
        c->OnDisable();
    }
    c->m_Destroyed = true;
    UpdateWalkable(c);
    ++m_Counters.componentsDestroyed;
    if (c->m_Awoken) c->OnDestroy();
    m_NeedsCompact = true;
    // With no walk or hold active this frees the component right here, so callers without a hold
    // must not touch it afterwards.
    CompactIfDue();
}

void World::DestroyNow(GameObject* obj) {
    if (obj->m_Destroyed) return;
    CompactHold hold(*this);
    std::vector<GameObject*> nodes;
    // Parents come before children in this list, so reading it backwards handles children first.
    // All OnDisable calls in the subtree finish before the first OnDestroy.
    obj->CollectPreOrder(nodes);
    // Disable child first, then destroy child first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* n = *it;
        for (size_t i = n->m_Components.size(); i-- > 0;) {
            Component* c = n->m_Components[i].get();
            if (c->m_Live) {
                c->m_Live = false;
                c->OnDisable();
            }
        }
    }
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        GameObject* n = *it;
        for (size_t i = n->m_Components.size(); i-- > 0;) {
            Component* c = n->m_Components[i].get();
            if (c->m_Destroyed) continue;
            c->m_Destroyed = true;
            UpdateWalkable(c);
            ++m_Counters.componentsDestroyed;
            if (c->m_Awoken) c->OnDestroy();
        }
        n->m_Destroyed = true;
        ++m_Counters.objectsDestroyed;
        for (auto& listener : m_DestroyListeners) listener(n);
    }
    // Only the top object is unlinked; links inside the subtree stay until Compact clears them.
    obj->GetTransform().DetachFromParent();
    m_NeedsCompact = true;
}

void World::Compact() {
    m_NeedsCompact = false;
    // The raw pointer lists are filtered before their owners are erased, because the test reads
    // the object pointed to. m_Walkable needs no pass, as UpdateWalkable has already removed
    // destroyed components.
    m_Components.erase(
        std::remove_if(m_Components.begin(), m_Components.end(), [](Component* c) { return c->m_Destroyed; }),
        m_Components.end());
    for (GameObject* o : m_ObjectOrder) {
        if (o->m_Destroyed) continue;
        auto& cs = o->m_Components;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->m_Destroyed; }), cs.end());
    }
    m_ObjectOrder.erase(
        std::remove_if(m_ObjectOrder.begin(), m_ObjectOrder.end(), [](GameObject* o) { return o->m_Destroyed; }),
        m_ObjectOrder.end());
    // Children of a destroyed object are destroyed with it, so freeing them in any order is safe:
    // a destroyed child was detached from nothing alive.
    for (auto& owned : m_Owned)
        if (owned && owned->m_Destroyed) owned->m_Transform.m_Children.clear();
    m_Owned.erase(std::remove_if(m_Owned.begin(), m_Owned.end(), [](auto& o) { return o->m_Destroyed; }),
                  m_Owned.end());
}

void World::Reset() {
    // Destroy roots; their subtrees go with them.
    std::vector<GameObject*> roots;
    for (GameObject* o : m_ObjectOrder)
        if (!o->GetTransform().GetParent() && !o->m_Destroyed) roots.push_back(o);
    {
        CompactHold hold(*this);
        for (GameObject* r : roots)
            if (!r->m_Destroyed) DestroyNow(r);
        // Emptied while the hold is still active, since queued pointers would dangle once Compact
        // has freed their targets.
        m_PendingObjects.clear();
        m_PendingComponents.clear();
    }
    Compact();
    {
        std::lock_guard<std::mutex> lock(m_MessageMutex);
        m_Messages.clear();
    }
    m_Hooks.clear();
    m_InputHooks.clear();
    m_QuitRequested = false;
    m_WalkDepth = 0;
    Time::Reset();
}

namespace {
std::map<std::string, int>& LayerTable() {
    static std::map<std::string, int> table{{"Default", 0}};
    return table;
}
}  // namespace

int World::NameToLayer(const std::string& name) {
    auto& t = LayerTable();
    auto it = t.find(name);
    if (it != t.end()) return it->second;
    // Names are not removed, so the table size is the next unused number: with only "Default"
    // present, the first new name gets 1.
    int id = static_cast<int>(t.size());
    t.emplace(name, id);
    return id;
}

std::string World::LayerToName(int layer) {
    for (auto& [name, id] : LayerTable())
        if (id == layer) return name;
    return {};
}

}  // namespace engine
