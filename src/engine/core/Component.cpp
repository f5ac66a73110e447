/*
 * Hands a component's requests to its world: delayed calls, routines and destruction go through
 * GetWorld(), which needs the component to be attached. Decided here are the enabled flag, the
 * lookup of methods by name in the class table, and the end of a routine that throws. SetEnabled
 * and the destructor check _object first, so they also work unattached.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentClass.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // A slot holds place + 1, so two zeros mean that neither frame list has this component.
    if (_object && (_frameSlot[0] != 0 || _frameSlot[1] != 0)) {
        _world->UnlistFrameCalls(*this);
    }
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    // Stored before the world is called, so that IsActiveAndEnabled() already gives the new answer
    // there.
    _enabled = enabled;
    if (_object) {
        _world->RefreshFrameCalls(*this);
    }
    // Until it is created only the flag changes; no enable or disable runs from here.
    if (!_created) {
        return;
    }
    if (enabled) {
        GetWorld().EnableNow(*this);
    } else {
        GetWorld().DisableNow(*this);
    }
}

std::string_view Component::ClassName() const {
    // Both branches as views: a mixed ternary would build a temporary string and return a view of
    // it.
    return _class ? std::string_view(_class->name) : std::string_view("Component");
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    GetWorld().ScheduleInvoke(*this, method, delaySeconds, 0.f);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    GetWorld().ScheduleInvoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) {
    GetWorld().CancelInvokes(*this, method);
}

void Component::CancelInvoke() {
    GetWorld().CancelInvokes(*this, std::nullopt);
}

bool Component::IsInvoking(std::string_view method) const {
    return GetWorld().HasInvoke(*this, method);
}

bool Component::IsInvoking() const {
    return GetWorld().HasInvoke(*this, std::nullopt);
}

bool Component::AnswersMethod(std::string_view method) const {
    return _class && _class->FindMethod(method) != nullptr;
}

bool Component::CallMethod(std::string_view method) {
    // A component without a class table ends like an unknown name: logged, and false.
    const auto* fn = _class ? _class->FindMethod(method) : nullptr;
    if (!fn) {
        Log(std::string(ClassName()) + " has no method '" + std::string(method) + "'");
        return false;
    }
    (*fn)(*this);
    return true;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    GetWorld().StopRoutines(*this);
}

void Component::DestroySelf() {
    GetWorld().Destroy(*this);
}

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the battle goes on.
    try {
        // Rethrows the exception in flight so that the handlers below can sort it by type.
        throw;
    } catch (const std::exception& e) {
        Log(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log("routine ended by an unknown exception");
    }
}

}  // namespace engine
