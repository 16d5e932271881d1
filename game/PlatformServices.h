#pragma once
// What platforms read from the track controller and the game root, behind narrow interfaces: the track
// controller and the game root register themselves here while they live, and a platform without them
// keeps its template's meshes and materials and stands still.
#include <cmath>
#include <memory>

#include <glm/glm.hpp>

namespace engine {
class Material;
class Mesh;
}  // namespace engine

namespace dravo {

// The track controller's shared platform resources.
class INotePlatformHost {
public:
    virtual ~INotePlatformHost() = default;
    // A ring mesh of the platform's own (the accent ring when isStress).
    virtual std::shared_ptr<engine::Mesh> OnGetShareMesh(bool isStress) = 0;
    // The one material every plain platform draws with; nothing keeps the template's.
    virtual std::shared_ptr<engine::Material> ShareMaterial() const = 0;

    static inline INotePlatformHost* Current = nullptr;
};

// The run clock of the game root.
class IGameClock {
public:
    virtual ~IGameClock() = default;
    virtual float GameTimer() const = 0;
    virtual bool BeginGame() const = 0;
    // A song of the device's own music is playing: it has no record in the save.
    virtual bool PlaysDeviceSong() const { return false; }

    static inline IGameClock* Current = nullptr;
};

// Where the actor is (the actor controller), for judging a landing against the platform's centre.
class IActorLocator {
public:
    virtual ~IActorLocator() = default;
    virtual glm::vec3 ActorPosition() const = 0;

    static inline IActorLocator* Current = nullptr;
};

// What the track controller asks of the actor controller at a landing check.
class ITrackActor {
public:
    virtual ~ITrackActor() = default;
    // The actor has a scene object.
    virtual bool HasActor() const = 0;
    // The landing missed: the actor falls until it drops below the road.
    virtual void OnGameFail() = 0;
    // The actor's height reference before a jump: the standing height plus y.
    virtual void OnInitPosY(float y) = 0;

    static inline ITrackActor* Current = nullptr;
};

// A pickup that a perfect landing on a long platform collects (the diamond).
class IDiamondPickup {
public:
    virtual ~IDiamondPickup() = default;
    virtual void AddDimond() = 0;
};

namespace NotePlacement {
// Lateral position of a record's p (0 to 512, 256 the centre): +1 at 0 and below, -1 at 512 and above.
inline float CalculateZ(float p) {
    float q = 2.0f * p / 1024.0f;
    if (q < 0.0f) return 1.0f;
    return 1.0f - 2.0f * std::fmin(q, 1.0f);
}
// p rounded to the nearest integer, halves to the even neighbour, then placed.
inline float ScoreZ(float p) { return CalculateZ(std::nearbyint(p)); }
}  // namespace NotePlacement

}  // namespace dravo
