#pragma once
// NavMeshAgent: moves its object over the nav mesh as one member of the Navigation crowd.
//
// While enabled the agent is in the crowd, placed at its object's position when that is within
// NavCrowdSettings::placementRange of the mesh; otherwise it reads as off the mesh and does not
// move (units die of that). Each frame its object follows the crowd: position, and a turn about
// the vertical axis toward the velocity at AngularSpeed. When game code moves the object, the agent
// is warped there and walks on to its destination.
//
// A destination is kept while the agent is stopped, warped or re-placed after a rebuild, and the
// agent halts within StoppingDistance of it. Setters take effect at once, also while moving (units
// widen their radius while attacking).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class Navigation;

class NavMeshAgent : public Component {
public:
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second.
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    // Whether the agent turns its object toward where it walks.
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    bool IsStopped() const { return _stopped; }
    // A stopped agent brakes and stands, keeping its destination; unstopped it walks on.
    void SetStopped(bool stopped);

    // Heads for the point of the mesh nearest pos. False when the agent is off the mesh (nothing
    // changes) or no point of the mesh is near pos (the agent then stands).
    bool SetDestination(const glm::vec3& pos);
    // The point headed for (on the mesh); the agent's position when none was set.
    glm::vec3 Destination() const;
    bool HasDestination() const { return _hasDestination; }
    // Forgets the destination; the agent brakes and stands.
    void ResetPath();
    // Path length still to walk (straight-line beyond the next few corners); 0 with no destination.
    float RemainingDistance() const;
    glm::vec3 Velocity() const { return _placed ? _velocity : glm::vec3(0.f); }

    // Puts the agent (and its object) at the point of the mesh nearest pos. False when pos is off
    // the mesh; the object still moves there and the agent reads as off the mesh.
    bool Warp(const glm::vec3& pos);
    bool IsOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;

    Navigation* Nav() const;

    float _speed = 3.5f;
    float _acceleration = 8.f;
    float _angularSpeed = 120.f;
    float _radius = 0.5f;
    float _height = 2.f;
    float _stoppingDistance = 0.f;
    bool _updateRotation = true;
    bool _stopped = false;

    bool _hasDestination = false;
    glm::vec3 _destination{0.f};
    bool _arrived = false;

    // Crowd binding, owned by Navigation.
    int _listIndex = -1;
    int _crowdIndex = -1;
    bool _placed = false;
    glm::vec3 _previous{0.f};  // crowd position before the last update
    glm::vec3 _current{0.f};   // crowd position after it
    glm::vec3 _velocity{0.f};
    float _speedCap = kInfinity;  // lowered while braking for the destination
    glm::vec3 _written{0.f};      // where the object was last put
    uint64_t _writtenStamp = 0;
    // The last turn worked out, with what it was worked out from (bit for bit): the same
    // rotation, velocity and turn limit give the same turn, so it is not worked out again.
    glm::quat _turnFrom{0.f, 0.f, 0.f, 0.f};
    glm::vec3 _turnVelocity{0.f};
    float _turnLimit = -1.f;
    glm::quat _turnTo{1.f, 0.f, 0.f, 0.f};
    // The heading of _turnVelocity (atan2 of its x and z), kept while the velocity stays.
    float _heading = 0.f;
};

}  // namespace engine
