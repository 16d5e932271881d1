#pragma once
// Owns every scene object and drives one frame: host messages, Start, fixed steps,
// Update, LateUpdate, frame hooks, then the deferred destructions.
// Walks run over a snapshot: objects and components created during a walk join the next one,
// and destructions wait until the walk is over.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/Time.h"

namespace engine {

class GameObject;
class Component;

class World {
public:
    static World& Instance();

    // Destroys everything immediately (tests and shutdown) and resets the clock.
    void Reset();

    // One frame of the given length.
    void Frame(Ticks frameTicks);

    // Queued and delivered at the start of the next frame, as host messages are. Safe to call
    // from any thread (a host may answer from a worker); delivery is always on the main loop.
    void SendMessage(std::string objectName, std::string method, std::optional<std::string> text);
    size_t PendingMessages() const;

    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();
    bool QuitRequested() const { return m_QuitRequested; }
    void RequestQuit() { m_QuitRequested = true; }

    // Objects marked here survive LoadScene, which destroys every other root.
    void DontDestroyOnLoad(GameObject* obj);
    void LoadScene();

    // Engine subsystems that tick once a frame after LateUpdate (tweens, animators, particles).
    using FrameHook = std::function<void(float deltaSeconds)>;
    int AddLateFrameHook(FrameHook hook);
    void RemoveLateFrameHook(int id);
    bool HasLateFrameHook(int id) const;
    // Run at the start of every frame, before any component: where a driver feeds input as the
    // backend's events would arrive, so that the frame sees it like a real finger's.
    int AddInputHook(FrameHook hook);
    void RemoveInputHook(int id);
    bool HasInputHook(int id) const;

    // Told of every object about to be freed (engine services drop what points at it). These
    // listeners stay across Reset: services register once per process.
    using DestroyListener = std::function<void(GameObject*)>;
    void AddDestroyListener(DestroyListener listener) { m_DestroyListeners.push_back(std::move(listener)); }

    GameObject* Find(const std::string& name) const;  // first active object of that name
    const std::vector<GameObject*>& Objects() const { return m_ObjectOrder; }
    const std::vector<Component*>& LiveComponents() const { return m_Components; }
    template <typename T>
    T* FindObjectOfType() const {
        // Active objects only: parked copies (pools, loaded templates) are not the scene's own.
        for (Component* c : m_Components)
            if (auto* t = dynamic_cast<T*>(c); t && InActiveObject(c)) return t;
        return nullptr;
    }
    bool Walking() const { return m_WalkDepth > 0; }

    // Scene objects and components made and destroyed since the process began (across Reset): a
    // steady run, served by its pools, keeps these still from frame to frame.
    struct Counters {
        uint64_t objectsCreated = 0;
        uint64_t objectsDestroyed = 0;
        uint64_t componentsCreated = 0;
        uint64_t componentsDestroyed = 0;
    };
    const Counters& Stats() const { return m_Counters; }

    // While held, destroyed objects and components stay in memory (marked destroyed) so code that
    // is still using them, or still walking a list of them, reads nothing freed. Freed when the
    // last hold ends outside any walk.
    class CompactHold {
    public:
        explicit CompactHold(World& w) : m_World(w) { ++m_World.m_HoldCompact; }
        ~CompactHold() {
            if (--m_World.m_HoldCompact == 0) m_World.CompactIfDue();
        }
        CompactHold(const CompactHold&) = delete;
        CompactHold& operator=(const CompactHold&) = delete;

    private:
        World& m_World;
    };
    static bool InActiveObject(const Component* c);

    // Layer names to numbers; a name gets a number the first time it is asked for.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);

private:
    friend class GameObject;
    friend class Component;
    World() = default;
    GameObject* Adopt(std::unique_ptr<GameObject> obj);
    void Register(Component* c);
    // Keeps m_Walkable, the components a walk can call, in step with a component's flags.
    void UpdateWalkable(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void Compact();
    void CompactIfDue() {
        if (m_NeedsCompact && !Walking() && m_HoldCompact == 0) Compact();
    }
    template <typename F>
    void Walk(F&& f);
    void DeliverMessages();

    std::vector<std::unique_ptr<GameObject>> m_Owned;
    std::vector<GameObject*> m_ObjectOrder;
    std::vector<Component*> m_Components;
    // The enabled, undestroyed components of active objects, in registration order: the frame's
    // walks visit these rather than every parked component of the pools.
    std::vector<Component*> m_Walkable;
    uint64_t m_NextSeq = 1;
    uint64_t m_WalkableVersion = 0;  // bumped on every change of m_Walkable
    std::vector<GameObject*> m_PendingObjects;
    std::vector<Component*> m_PendingComponents;
    struct Message {
        std::string object, method;
        std::optional<std::string> text;
    };
    mutable std::mutex m_MessageMutex;
    std::deque<Message> m_Messages;
    using HookList = std::vector<std::pair<int, std::shared_ptr<FrameHook>>>;
    void RunHooks(const HookList& hooks, float dt);
    HookList m_Hooks;
    HookList m_InputHooks;
    // Reused per nesting depth, so the frame's snapshots allocate nothing once grown.
    std::deque<std::vector<std::shared_ptr<FrameHook>>> m_HookBuffers;
    int m_HookDepth = 0;
    Counters m_Counters;
    std::vector<DestroyListener> m_DestroyListeners;
    int m_NextHookId = 1;
    int m_WalkDepth = 0;
    int m_HoldCompact = 0;
    bool m_NeedsCompact = false;
    bool m_QuitRequested = false;
};

}  // namespace engine
