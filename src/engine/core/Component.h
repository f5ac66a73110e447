#pragma once
// The base of every behaviour attached to a scene object.
//
// Life cycle, in order:
//   OnCreate   — once, right after the component exists. Inside a template or scene build this is
//                delayed until the whole build is done, so the fields the build sets and the
//                sibling components it adds are there to read.
//   OnEnable   — after OnCreate if the component is enabled and its object active in the hierarchy,
//                and each time it becomes so again.
//   OnStart    — once, in the pending-starts phase of the next frame (never in the frame it was
//                created), and only once it is enabled and active. The order of starts between
//                objects is not guaranteed.
//   OnUpdate   — every frame after it started, while enabled and active.
//   OnLateUpdate — the same, after the frame's updates, delayed calls and routines.
//   OnDisable  — when it is disabled, its object deactivated, or before it is destroyed.
//   OnDestroy  — once, when the deferred destroy is carried out (end of the frame). Its routines
//   and
//                delayed calls are cancelled there, and every Ref to it reads empty afterwards.
// Contacts (OnTriggerEnter/Stay, OnCollisionEnter) arrive after each physics step, tapping (OnTap)
// when the player taps the object. Inactive objects and disabled components get no frame or contact
// calls. Any callback may create or destroy objects; the frame loop copes.
//
// Calls by name: a class lists the methods it answers by name in one place,
//     static void DescribeMethods(engine::MethodTable<MyComponent>& m) {
//         m.Add("SetFightOrder", &MyComponent::SetFightOrder);
//     }
// and is then reachable by Invoke, InvokeRepeating and Object::SendMessage (animation events).
// An unknown name is logged, never silently ignored.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class Transform;
class World;
class Collider;
struct Collision;
struct ComponentClass;

class Component : public Tracked {
public:
    Component() = default;
    ~Component() override;

    Object& GetObject() const { return *_object; }
    // The object's transform and world, kept here when the component is attached: game code asks
    // for them many times a frame, and this way the object's memory is not touched to answer.
    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return *_world; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, object active in the hierarchy, and not being destroyed.
    bool IsActiveAndEnabled() const { return _enabled && !_destroying && _objectActive; }
    bool Started() const { return _started; }
    bool IsDestroying() const { return _destroying; }

    // The class's name as it appears in log lines.
    std::string_view ClassName() const;

    // Delayed calls by method name, in game time (they stall while the time scale is 0).
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    // Calls a method of this component by name right now; false (and a log line) when unknown.
    bool CallMethod(std::string_view method);
    bool AnswersMethod(std::string_view method) const;

    // Timed routines: runs the routine up to its first wait now; it resumes in the routines phase.
    // A routine ends with its component, and when its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Destroys this component (deferred to the end of the frame).
    void DestroySelf();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTap() {}

private:
    friend class Object;
    friend class World;

    Object* _object = nullptr;
    World* _world = nullptr;
    Transform* _transform = nullptr;
    const ComponentClass* _class = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _startQueued = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _destroying = false;
    bool _objectActive = true;  // the object's ActiveInHierarchy(), kept by the object
    // Place + 1 in the world's update and late-update lists (0: not listed).
    uint32_t _frameSlot[2] = {0, 0};
};

}  // namespace engine
