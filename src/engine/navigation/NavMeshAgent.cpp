/*
 * Holds an agent's settings and destination, and passes changes to the navigation system while the
 * agent is listed there. Setters store the value before sending it, so an unlisted agent still
 * keeps what it was given. Enabling adds the agent to the system and disabling removes it.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"

namespace engine {

Navigation* NavMeshAgent::Nav() const {
    // A negative index means the agent is not listed; callers must then cope with null.
    return _listIndex >= 0 ? GetWorld().FindSystem<Navigation>() : nullptr;
}

void NavMeshAgent::SetSpeed(float speed) {
    _speed = speed;
    if (Navigation* nav = Nav()) {
        nav->SendParams(*this);
    }
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    _acceleration = acceleration;
    if (Navigation* nav = Nav()) {
        nav->SendParams(*this);
    }
}

void NavMeshAgent::SetRadius(float radius) {
    _radius = radius;
    if (Navigation* nav = Nav()) {
        nav->SendParams(*this);
    }
}

void NavMeshAgent::SetHeight(float height) {
    _height = height;
    if (Navigation* nav = Nav()) {
        nav->SendParams(*this);
    }
}

void NavMeshAgent::SetStoppingDistance(float distance) {
    _stoppingDistance = distance;
    _arrived = false;  // looked at again at the next crowd update
    if (Navigation* nav = Nav()) {
        nav->SendTarget(*this);
    }
}

void NavMeshAgent::SetStopped(bool stopped) {
    // Repeated calls send nothing. The destination is untouched either way, so stopping does not
    // forget it.
    if (stopped == _stopped) {
        return;
    }
    _stopped = stopped;
    if (Navigation* nav = Nav()) {
        nav->SendTarget(*this);
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& pos) {
    Navigation* nav = Nav();
    std::optional<glm::vec3> target = nav ? nav->SampleDestination(pos) : std::nullopt;
    if (!_placed) {
        return false;  // off the mesh: it goes nowhere, and keeps what it had
    }
    if (!target) {
        ResetPath();
        return false;
    }
    // Game code sends the same target again and again; a new path each time would be wasted.
    if (_hasDestination && glm::distance(*target, _destination) < 0.01f) {
        return true;
    }
    _destination = *target;
    _hasDestination = true;
    _arrived = false;
    // nav cannot be null here, since without it target is empty and the function has already
    // returned.
    nav->SendTarget(*this);
    return true;
}

glm::vec3 NavMeshAgent::Destination() const {
    if (_hasDestination) {
        return _destination;
    }
    return _placed ? _current : GetTransform().Position();
}

void NavMeshAgent::ResetPath() {
    if (!_hasDestination) {
        return;
    }
    _hasDestination = false;
    _arrived = false;
    if (Navigation* nav = Nav()) {
        nav->SendTarget(*this);
    }
}

float NavMeshAgent::RemainingDistance() const {
    if (Navigation* nav = Nav()) {
        return nav->RemainingDistance(*this);
    }
    // Unlisted, this is the straight line; 0 can also mean there is no destination.
    return _hasDestination ? glm::distance(GetTransform().Position(), _destination) : 0.f;
}

bool NavMeshAgent::Warp(const glm::vec3& pos) {
    if (Navigation* nav = Nav()) {
        nav->WarpAgent(*this, pos);
        return _placed;
    }
    // Unlisted, the object still moves, though the result is false.
    GetTransform().SetPosition(pos);
    return false;
}

bool NavMeshAgent::IsOnNavMesh() const {
    Navigation* nav = Nav();
    if (!nav) {
        return false;
    }
    // Must precede reading _placed, so the answer reflects any change this call makes to it.
    nav->EnsureMesh();
    return _placed;
}

void NavMeshAgent::OnEnable() {
    // GetSystem creates the system if the world has none yet.
    GetWorld().GetSystem<Navigation>().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (Navigation* nav = Nav()) {
        nav->RemoveAgent(*this);
    }
}

}  // namespace engine
