#pragma once
// The running game: every scene object, the frame loop, scenes and templates, time, scheduled calls
// and routines, input and the engine systems (physics, navigation, …).
//
// One Step(dt) runs, in order:
//   1. input        — the input source's events become this frame's Input state
//   2. starts       — OnStart of components created before this frame
//   3. fixed steps  — systems' fixed-rate work (physics) and its contact calls, as many steps as
//                     the scaled frame time covers
//   4. updates      — OnUpdate
//   5. scheduled    — due delayed calls and routines, in due-time order (ties: order scheduled)
//   6. systems      — systems' per-frame work (navigation, animation, effects, sound)
//   7. late updates — OnLateUpdate
//   8. destroys     — deferred destroys are carried out
//   9. scene load   — a scene asked for during the frame replaces the old one
//  10. render       — the render backend draws
// Game time advances by dt × time scale; at time scale 0 nothing scheduled in game time comes due.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Backend.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// An engine subsystem that lives as long as its world and takes part in the frame.
class System {
public:
    virtual ~System() = default;
    virtual void OnFixedStep(float /*dt*/) {}
    virtual void OnFrame(float /*dt*/) {}
    // Everything but the surviving objects was just destroyed.
    virtual void OnSceneUnloaded() {}
    // Device copies of content (sound buffers, …) that no object of the world holds may go.
    virtual void OnReleaseUnusedAssets() {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static game code (factories, model) works on, per thread: the most recently
    // created one that still exists there, unless another was made current. Making a world current
    // exchanges the per-world state blocks (WorldState.h); Step and LoadSceneNow make their world
    // current first.
    static World* Current();
    void MakeCurrent();

    // ---- objects ----
    Object& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(Object& object);
    void Destroy(Object& object, float delaySeconds);
    void Destroy(Component& component);
    // Instantiates the template at a resource path; nullptr and one log line if there is none.
    Object* Instantiate(std::string_view path, const glm::vec3& position,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                        Transform* parent = nullptr);

    Object* Find(std::string_view name) const;  // first active object with this name
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const {
        for (const auto& o : _objects) {
            if (o->ActiveInHierarchy() && !o->IsDestroying()) {
                if (T* t = o->GetComponent<T>()) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (const auto& o : _objects) {
            if (o->ActiveInHierarchy() && !o->IsDestroying()) {
                for (T* t : o->GetComponents<T>()) {
                    out.push_back(t);
                }
            }
        }
        return out;
    }
    size_t ObjectCount() const { return _objects.size(); }
    const std::vector<std::unique_ptr<Object>>& Objects() const { return _objects; }

    // ---- scenes ----
    // Loads at the end of the current frame (or of the next Step, when called between frames).
    void LoadScene(std::string_view name);
    // Loads right away (program start, tests). False and a log line when the scene is unknown.
    bool LoadSceneNow(std::string_view name);
    const std::string& SceneName() const { return _sceneName; }
    // Called with the scene's name just before a scene is built (after the old one is gone), so a
    // caller can seed the generator and note the start of what it records.
    void SetBeforeSceneBuild(std::function<void(const std::string&)> hook) {
        _beforeSceneBuild = std::move(hook);
    }
    uint64_t SceneLoadCount() const { return _sceneLoads; }

    // Template and scene builds are batches: OnCreate/OnEnable of what they add runs when the
    // outermost batch ends, so builders can set fields first. Tests may use it the same way.
    class BuildScope {
    public:
        explicit BuildScope(World& w) : _w(w) { ++_w._buildDepth; }
        ~BuildScope() { _w.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        World& _w;
    };

    // ---- the frame ----
    void Step(float dt);
    // Step's two halves, for a caller that runs several fixed steps per shown frame (or none):
    // Advance runs phases 1–9, Present renders and gathers the raw input for the next Advance.
    void Advance(float dt);
    void Present();
    // Gathers the input source's events for the next Advance (Present does it after drawing).
    void PollInput();
    uint64_t FrameCount() const { return _frameCount; }

    // ---- time ----
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double Time() const { return static_cast<double>(_timeUs) * 1e-6; }
    double RealTime() const { return static_cast<double>(_realTimeUs) * 1e-6; }
    // The clock exactly, and setting it on a fresh world (a replay starts where its recording
    // did, so that times read as floats round alike).
    int64_t TimeMicros() const { return _timeUs; }
    int64_t RealTimeMicros() const { return _realTimeUs; }
    void SetClock(int64_t timeUs, int64_t realTimeUs, uint64_t frameCount) {
        _timeUs = timeUs;
        _realTimeUs = realTimeUs;
        _frameCount = frameCount;
    }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float dt);
    bool InFixedStep() const { return _inFixedStep; }

    // Changes of watched transforms so far (Transform::Watch).
    uint64_t WatchedChanges() const { return _watchedChanges; }
    void NoteWatchedChange() { ++_watchedChanges; }
    // Layer changes of this world's watched objects so far (Object::WatchLayer): lets a system
    // that files objects by layer (physics) skip looking at their layers when none changed.
    uint64_t LayerChanges() const { return _layerChanges; }
    void NoteLayerChange() { ++_layerChanges; }

    // ---- input, screen, platform ----
    Input& GetInput() { return _input; }
    const Input& GetInput() const { return _input; }
    void SetInputSource(InputSource* source) { _inputSource = source; }
    void SetRenderBackend(RenderBackend* render) { _render = render; }
    RenderBackend* GetRenderBackend() const { return _render; }
    void SetPlatformServices(PlatformServices* services) { _services = services; }
    glm::ivec2 ScreenSize() const { return _screenSize; }
    void SetScreenSize(glm::ivec2 size) { _screenSize = size; }
    void OpenUrl(std::string_view url);
    // Asks every system to let go of device copies of content that nothing in the world uses any
    // more (a screen that starts after a heavy one calls it); they come back when next used.
    void ReleaseUnusedAssets();
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // ---- systems ----
    template <class S>
    S& GetSystem() {
        if (S* found = FindSystem<S>()) {
            return *found;
        }
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        AddSystem(SystemSlot<S>(), std::move(owned));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        // A slot per system type, so the many per-frame lookups are an index, not a hash of the
        // type's name.
        const size_t slot = SystemSlot<S>();
        return slot < _systemsBySlot.size() ? static_cast<S*>(_systemsBySlot[slot]) : nullptr;
    }

    // Components listed for update and late-update calls (destroyed ones may linger until the
    // end of the frame), and how many of them take the call now.
    size_t FrameListed(bool late) const;
    size_t FrameRunnable(bool late) const;

    // ---- scheduling, used through Component ----
    bool ScheduleInvoke(Component& target, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Component& target, std::optional<std::string_view> method);
    bool HasInvoke(const Component& target, std::optional<std::string_view> method) const;
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component& owner);
    size_t RoutineCount() const { return _routines.size(); }

private:
    friend class Object;
    friend class Component;

    struct Timer {
        int64_t dueUs;
        uint64_t seq;
        uint64_t id;
        bool operator>(const Timer& o) const {
            return dueUs != o.dueUs ? dueUs > o.dueUs : seq > o.seq;
        }
    };
    struct InvokeEntry {
        Ref<Component> target;
        std::string method;
        int64_t repeatUs;
    };
    struct RoutineEntry {
        Routine::Handle handle;
        Ref<Component> owner;
        uint64_t waitFrame = 0;  // frame in which a NextFrame wait was asked for
        bool stopRequested = false;
    };

    void EndBuild();
    // Swaps every per-world state block between this world's stash and the thread's live one.
    void ExchangeState();
    void CreateNow(Component& c);
    void EnableNow(Component& c);
    void DisableNow(Component& c);
    void RegisterComponent(Component& c);
    void AddSystem(size_t slot, std::unique_ptr<System> system);
    static size_t NextSystemSlot();
    template <class S>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    // The update and late-update lists, in the order components were added. `runs` says per
    // entry whether it takes the call now (started, enabled, not being destroyed, its object
    // active in the hierarchy); it is kept up to date by every change of those, so a frame's
    // pass reads one byte for each component that sits out. A destroyed component's entry is
    // emptied at once and removed when the pass or the frame ends.
    struct FrameList {
        std::vector<Component*> items;
        std::vector<uint8_t> runs;
        bool holes = false;
    };
    void RefreshFrameCalls(Component& c);
    void UnlistFrameCalls(Component& c);
    void CompactFrameList(int which);

    void RunStarts();
    void RunFixedSteps(int64_t scaledUs);
    void RunUpdates(bool late);
    void RunScheduled();
    void RunSystemsFrame();
    std::vector<System*> SystemsSnapshot() const;
    void FlushDestroys();
    void DestroyNow(Object& object);
    void DestroyComponentNow(Component& c);
    void DoSceneLoad(const std::string& name);

    void QueueTimer(int64_t dueUs, uint64_t id);
    void ResumeRoutine(uint64_t id);
    void QueueRoutineWait(uint64_t id);
    void EraseRoutine(uint64_t id);

    std::vector<std::unique_ptr<Object>> _objects;
    FrameList _frameLists[2];  // updates, late updates
    std::vector<Ref<Component>> _startQueue;
    std::vector<Component*> _pendingCreate;
    int _buildDepth = 0;
    std::vector<Ref<Object>> _pendingObjectDestroys;
    std::vector<Ref<Component>> _pendingComponentDestroys;

    std::string _sceneName;
    std::function<void(const std::string&)> _beforeSceneBuild;
    std::optional<std::string> _pendingScene;
    uint64_t _sceneLoads = 0;

    uint64_t _frameCount = 0;
    uint64_t _watchedChanges = 0;
    uint64_t _layerChanges = 0;
    int64_t _timeUs = 0;
    int64_t _realTimeUs = 0;
    int64_t _fixedAccumulatorUs = 0;
    float _deltaTime = 0.f;
    float _unscaledDeltaTime = 0.f;
    float _timeScale = 1.f;
    float _fixedDeltaTime = 0.02f;
    bool _inFixedStep = false;

    uint64_t _nextId = 1;
    uint64_t _nextSeq = 1;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> _timers;
    std::vector<Timer> _realTimers;
    std::unordered_map<uint64_t, InvokeEntry> _invokes;
    std::unordered_map<uint64_t, RoutineEntry> _routines;
    std::vector<uint64_t> _nextFrameRoutines;
    std::vector<uint64_t> _untilRoutines;
    uint64_t _runningRoutine = 0;

    Input _input;
    InputSource* _inputSource = nullptr;
    RenderBackend* _render = nullptr;
    PlatformServices* _services = nullptr;
    glm::ivec2 _screenSize{1280, 720};
    bool _quitRequested = false;
    int _targetFrameRate = 60;

    std::vector<std::unique_ptr<System>> _systems;
    std::vector<System*> _systemsBySlot;

    // This world's state blocks while it is not current, by registration slot.
    std::vector<void*> _stash;
};

}  // namespace engine
