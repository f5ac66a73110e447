/*
 * Owns a scene's objects and systems and drives them through frames in a fixed order: starts,
 * fixed steps, updates, delayed calls and routines, systems, late updates, destroys, scene load.
 * Worlds on a thread form a stack whose last entry is current, and registered state blocks are
 * swapped in and out as that entry changes. Destroy requests only mark and queue; FlushDestroys
 * deletes later, so callbacks can run while the lists are being walked. Delayed calls and routines
 * are found by id, which lets a timer outlive what it was meant to wake.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/WorldState.h"

namespace engine {

namespace {

// This thread's worlds, the current one last.
std::vector<World*>& Worlds() {
    // One list per thread, so Current() on one thread never sees a world made on another.
    thread_local std::vector<World*> worlds;
    return worlds;
}

// Shared by the whole process, hence the mutex: worlds on different threads read the list while
// types may still be registered.
struct BlockTypes {
    std::mutex mutex;
    std::vector<worldstate::BlockType> types;
};

BlockTypes& Blocks() {
    // Built on first use, so Register can be called from static initializers in whatever order
    // they run.
    static BlockTypes blocks;
    return blocks;
}

// Returns a copy so that the types' callbacks run without the mutex held; one of them could
// otherwise lock up by registering a type.
std::vector<worldstate::BlockType> BlockTypesNow() {
    BlockTypes& b = Blocks();
    std::lock_guard lock(b.mutex);
    return b.types;
}

// Clocks and due times are whole microseconds, so sums stay exact over a long run: a frame of
// 0.016667 s adds 16667.
int64_t ToMicros(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e6));
}

// "units/tank" gives "tank"; a path with no slash is returned whole.
std::string LastSegment(std::string_view path) {
    auto pos = path.rfind('/');
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

}  // namespace

// The index stays valid because types are only ever appended. Each world's _stash relies on this,
// as entry i belongs to type i.
size_t worldstate::Register(const BlockType& type) {
    BlockTypes& b = Blocks();
    std::lock_guard lock(b.mutex);
    b.types.push_back(type);
    return b.types.size() - 1;
}

World::World() {
    auto& ws = Worlds();
    World* previous = ws.empty() ? nullptr : ws.back();
    ws.push_back(this);
    // The first world on a thread takes the thread's values as they are; a further one starts
    // from the defaults while the one before keeps its own aside.
    if (previous) {
        previous->ExchangeState();
        ExchangeState();
    }
}

// Swaps the thread's live values with this world's stash, so the same call either puts a world
// aside or brings it back. A switch needs both halves in order: first the outgoing world, then the
// incoming one. Swapped the other way round, the outgoing world would stash the newcomer's values.
void World::ExchangeState() {
    const std::vector<worldstate::BlockType> types = BlockTypesNow();
    // Types may have been registered since the last exchange; their new entries start empty and
    // are made just below.
    if (_stash.size() < types.size()) {
        _stash.resize(types.size(), nullptr);
    }
    for (size_t i = 0; i < types.size(); ++i) {
        if (!_stash[i]) {
            _stash[i] = types[i].make();
        }
        types[i].swapWithLive(_stash[i]);
    }
}

World::~World() {
    // Its objects' last calls see this world's own state.
    MakeCurrent();
    // Objects first: their OnDisable/OnDestroy may still talk to systems.
    while (!_objects.empty()) {
        // DestroyNow takes a whole subtree, so start at the root above the last object. The loop
        // looks at the list again each time, because OnDestroy may create or delete objects.
        Object* root = _objects.back().get();
        Transform* top = root->GetTransform().Root();
        DestroyNow(top->GetObject());
    }
    for (auto& [id, entry] : _routines) {
        // The handle does not free its coroutine by itself, so the frames still left are destroyed
        // here, before the map forgets them.
        if (entry.handle) {
            entry.handle.destroy();
        }
    }
    _routines.clear();
    // These are plain pointers into _systems, so they go before the systems they point to.
    _systemsBySlot.clear();
    while (!_systems.empty()) {
        // Removing from the back ends the systems in reverse of their sorted order.
        _systems.pop_back();
    }
    auto& ws = Worlds();
    ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
    // The world current before this one gets its values back; after the last one the thread's
    // values start over, so the next world made here does not inherit this one's battle.
    const std::vector<worldstate::BlockType> types = BlockTypesNow();
    if (!ws.empty()) {
        // The live values still belong to the world being destroyed. This one exchange restores
        // the earlier world's and leaves the dying world's in that stash, where they are swapped
        // out again later.
        ws.back()->ExchangeState();
    } else {
        for (const worldstate::BlockType& type : types) {
            if (type.resetLive) {
                type.resetLive();
            }
        }
    }
    for (size_t i = 0; i < _stash.size(); ++i) {
        if (_stash[i]) {
            // Types only grow in number, so each stash index has its type in this copy.
            types[i].destroy(_stash[i]);
        }
    }
}

World* World::Current() {
    return Worlds().empty() ? nullptr : Worlds().back();
}

// Moves this world to the end of the thread's list and exchanges state. Returning early when it is
// already current matters, since exchanging a world with itself twice would be wasted work on
// every frame.
void World::MakeCurrent() {
    auto& ws = Worlds();
    World* previous = ws.empty() ? nullptr : ws.back();
    if (previous == this) {
        return;
    }
    ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
    ws.push_back(this);
    if (previous) {
        previous->ExchangeState();
    }
    ExchangeState();
}

// ---------------------------------------------------------------- objects

Object& World::CreateObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *_objects.back();
    // Lets DestroyNow find the object's place in the list without searching; it is updated
    // whenever the object is moved.
    o._worldIndex = _objects.size() - 1;
    if (parent) {
        // Without keepWorld the local values stay at their defaults, so the object starts at its
        // parent's origin.
        o.GetTransform().SetParent(parent, false);
    }
    return o;
}

// Only marks and queues; the object stays in memory until FlushDestroys. A child of an object
// already being destroyed carries the mark too, so it is not queued a second time.
void World::Destroy(Object& object) {
    if (object._destroying) {
        return;
    }
    // Mark the whole subtree so lookups skip it for the rest of the frame.
    std::vector<Transform*> stack{&object.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetObject()._destroying = true;
        for (Transform* c : t->Children()) {
            stack.push_back(c);
        }
    }
    _pendingObjectDestroys.emplace_back(&object);
}

void World::Destroy(Object& object, float delaySeconds) {
    if (delaySeconds <= 0.f) {
        Destroy(object);
        return;
    }
    // A tiny owner component carries the delayed destroy, so it dies with the object.
    struct DelayedDestroy : Component {
        static void DescribeMethods(MethodTable<DelayedDestroy> m) {
            // The name is the one passed to Invoke below. What runs is World::Destroy, so the
            // object still lasts until the next FlushDestroys rather than vanishing inside the
            // timer pass.
            m.Add("DestroyNow", &DelayedDestroy::DestroyObject);
        }
        void DestroyObject() { GetWorld().Destroy(GetObject()); }
    };
    auto& d = object.AddComponent<DelayedDestroy>();
    d.Invoke("DestroyNow", delaySeconds);
}

void World::Destroy(Component& component) {
    if (component._destroying) {
        return;
    }
    // Set before RefreshFrameCalls, which reads the component's state afresh to decide whether its
    // updates still run.
    component._destroying = true;
    RefreshFrameCalls(component);
    _pendingComponentDestroys.emplace_back(&component);
}

Object* World::Instantiate(std::string_view path, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent) {
    const TemplateBuilder* builder = FindTemplate(path);
    if (!builder) {
        LogWarning("Template not found: " + std::string(path));
        return nullptr;
    }
    BuildScope scope(*this);
    Object& root = CreateObject(LastSegment(path));
    // Position and rotation are set while the root has no parent and then kept through SetParent,
    // so both arguments are world values whatever the parent.
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(rotation);
    if (parent) {
        root.GetTransform().SetParent(parent, true);
    }
    // If the builder deletes the root, the Ref gives null instead of a dangling pointer.
    Ref<Object> ref(root);
    (*builder)(root);
    return ref.Get();
}

// Returns the first match in list order, which DestroyNow changes when it fills a gap with the
// last object. With duplicate names, the one found can therefore change after a destroy.
Object* World::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (o->Name() == name && !o->IsDestroying() && o->ActiveInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : _objects) {
        if (o->Tag() == tag && !o->IsDestroying() && o->ActiveInHierarchy()) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : _objects) {
        if (o->Tag() == tag && !o->IsDestroying() && o->ActiveInHierarchy()) {
            out.push_back(o.get());
        }
    }
    return out;
}

// ---------------------------------------------------------------- component life cycle

void World::RegisterComponent(Component& c) {
    const bool wants[2] = {c._class->hasUpdate, c._class->hasLateUpdate};
    for (int k = 0; k < 2; ++k) {
        if (wants[k]) {
            FrameList& list = _frameLists[k];
            list.items.push_back(&c);
            list.runs.push_back(0);  // not started yet
            // A slot is the index plus one, so that 0 can mean "not listed": the component at
            // index 2 gets slot 3.
            c._frameSlot[k] = static_cast<uint32_t>(list.items.size());
        }
    }
    if (_buildDepth > 0) {
        // Inside a build OnCreate waits for EndBuild, so it runs when the whole template or scene
        // is in place.
        _pendingCreate.push_back(&c);
    } else {
        CreateNow(c);
    }
}

void World::EndBuild() {
    if (--_buildDepth > 0) {
        return;
    }
    // OnCreate may build more (a template inside a template); keep going until none is left.
    ++_buildDepth;
    // Walked by index because OnCreate can append to the list. The raised depth makes any nested
    // EndBuild return early, leaving its components to this loop.
    for (size_t i = 0; i < _pendingCreate.size(); ++i) {
        Ref<Component> ref(_pendingCreate[i]);
        if (Component* c = ref.Get()) {
            CreateNow(*c);
        }
    }
    _pendingCreate.clear();
    --_buildDepth;
}

void World::CreateNow(Component& c) {
    if (c._created) {
        return;
    }
    // Set before the call so that OnCreate cannot be entered twice. The Ref is tested first
    // afterwards, since OnCreate may have led to the component's deletion.
    c._created = true;
    Ref<Component> ref(c);
    c.OnCreate();
    if (ref && c._enabled && !c._destroying && c.GetObject().ActiveInHierarchy()) {
        EnableNow(c);
    }
}

// _enabledCalled keeps OnEnable and OnDisable in strict alternation, whatever the number of calls.
// The start is queued at most once, even if the component is switched off and on before RunStarts
// reaches it.
void World::EnableNow(Component& c) {
    if (c._enabledCalled || !c._enabled || c._destroying || !c.GetObject().ActiveInHierarchy()) {
        return;
    }
    c._enabledCalled = true;
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.emplace_back(&c);
    }
    c.OnEnable();
}

void World::DisableNow(Component& c) {
    if (!c._enabledCalled) {
        return;
    }
    // Cleared before the call, so a nested disable from within OnDisable does nothing.
    c._enabledCalled = false;
    c.OnDisable();
}

// ---------------------------------------------------------------- frame

void World::Step(float dt) {
    Advance(dt);
    Present();
}

void World::Advance(float dt) {
    MakeCurrent();
    if (dt < 0.f) {
        dt = 0.f;
    }
    ++_frameCount;
    _unscaledDeltaTime = dt;
    _deltaTime = dt * _timeScale;
    // The game clock follows the time scale and the real clock does not: a dt of 0.02 at scale 0.5
    // adds 10000 to _timeUs and 20000 to _realTimeUs.
    int64_t scaledUs = ToMicros(static_cast<double>(dt) * _timeScale);
    _timeUs += scaledUs;
    _realTimeUs += ToMicros(dt);

    // 1. input
    _input.BeginFrame();
    if (_inputSource) {
        _screenSize = _inputSource->ScreenSize();
    }
    // 2. starts
    RunStarts();
    // 3. fixed-rate steps
    RunFixedSteps(scaledUs);
    // 4. updates
    RunUpdates(false);
    // 5. delayed calls and routines
    RunScheduled();
    // 6. systems' frame work
    RunSystemsFrame();
    // 7. late updates
    RunUpdates(true);
    // 8. destroys
    FlushDestroys();
    // 9. scene load
    if (_pendingScene) {
        // The request is taken out before loading, so a LoadScene made while the new scene is
        // built is kept for the next frame instead of being wiped.
        std::string name = std::move(*_pendingScene);
        _pendingScene.reset();
        DoSceneLoad(name);
    }
}

void World::Present() {
    // Another world may have become current on this thread since Advance.
    MakeCurrent();
    // 10. render, then gather the next frame's raw input
    if (_render) {
        _render->Render(*this);
    }
    PollInput();
}

void World::PollInput() {
    if (_inputSource) {
        _inputSource->Poll(_input);
        if (_inputSource->CloseRequested()) {
            // Only ever set here, never cleared, so a close request seen in one poll is not lost
            // in the next.
            _quitRequested = true;
        }
    }
}

void World::RunStarts() {
    // Taken out whole, so a component first enabled by some OnStart goes into the fresh queue and
    // starts next frame.
    auto queue = std::move(_startQueue);
    _startQueue.clear();
    for (auto& ref : queue) {
        Component* c = ref.Get();
        if (!c) {
            continue;
        }
        // Cleared before the checks below; if the component is skipped as inactive, EnableNow must
        // be able to queue it again.
        c->_startQueued = false;
        if (c->_started) {
            continue;
        }
        if (!c->IsActiveAndEnabled()) {
            continue;  // queued again when it is next enabled
        }
        c->_started = true;
        // Reads _started, so it comes after the flag is set. From here on the component's updates
        // run, beginning with this same frame.
        RefreshFrameCalls(*c);
        c->OnStart();
    }
}

void World::RunFixedSteps(int64_t scaledUs) {
    if (_systems.empty()) {
        return;
    }
    // Game time is saved up and spent in whole steps, with the rest carried over: at a step of
    // 20000, a frame of 50000 runs two steps and leaves 10000. The cap allows at most eight steps
    // a frame and drops time beyond that.
    int64_t stepUs = ToMicros(_fixedDeltaTime);
    _fixedAccumulatorUs += scaledUs;
    // A long frame (a stall, a debugger) must not snowball into ever more physics steps.
    const int64_t maxUs = stepUs * 8;
    if (_fixedAccumulatorUs > maxUs) {
        _fixedAccumulatorUs = maxUs;
    }
    while (_fixedAccumulatorUs >= stepUs) {
        _fixedAccumulatorUs -= stepUs;
        _inFixedStep = true;
        for (System* s : SystemsSnapshot()) {
            s->OnFixedStep(_fixedDeltaTime);
        }
        _inFixedStep = false;
    }
}

namespace {
constexpr size_t kPrefetchAhead = 4;
}  // namespace

void World::RunUpdates(bool late) {
    FrameList& list = _frameLists[late ? 1 : 0];
    // Components added during the pass wait for the next frame; one enabled, disabled or
    // destroyed during it is seen as it is when its turn comes.
    const size_t n = list.items.size();
    // Indexed rather than iterated, since a callback may add components and make the vectors
    // reallocate. The runs flag is checked first, so an idle or emptied entry is skipped without
    // touching the component.
    for (size_t i = 0; i < n; ++i) {
        if (!list.runs[i]) {
            continue;
        }
        // The call's first read is the component's vtable pointer, far apart in memory from the
        // last one's: ask for a later component's early, so that its load overlaps this call.
        if (i + kPrefetchAhead < n) {
            __builtin_prefetch(list.items[i + kPrefetchAhead]);
        }
        Component* c = list.items[i];
        if (late) {
            c->OnLateUpdate();
        } else {
            c->OnUpdate();
        }
    }
    if (list.holes) {
        CompactFrameList(late ? 1 : 0);
    }
}

// Copies the component's state into the flags RunUpdates reads, so it has to be called after each
// change to whether the component is started, enabled, active or being destroyed.
void World::RefreshFrameCalls(Component& c) {
    const bool runs = c._started && c.IsActiveAndEnabled();
    for (int k = 0; k < 2; ++k) {
        if (c._frameSlot[k] != 0) {
            _frameLists[k].runs[c._frameSlot[k] - 1] = runs ? 1 : 0;
        }
    }
}

void World::UnlistFrameCalls(Component& c) {
    for (int k = 0; k < 2; ++k) {
        if (c._frameSlot[k] != 0) {
            FrameList& list = _frameLists[k];
            // Leaves a hole instead of erasing, so that other components' slots, and the index of
            // a pass in progress, still point at the right entries.
            list.items[c._frameSlot[k] - 1] = nullptr;
            list.runs[c._frameSlot[k] - 1] = 0;
            list.holes = true;
            c._frameSlot[k] = 0;
        }
    }
}

// Closes the holes in place and keeps the call order. From A, hole, C it makes A, C, and C's slot
// goes from 3 to 2; the two vectors have to move together.
void World::CompactFrameList(int which) {
    FrameList& list = _frameLists[which];
    size_t kept = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) {
            continue;
        }
        list.items[kept] = c;
        list.runs[kept] = list.runs[i];
        c->_frameSlot[which] = static_cast<uint32_t>(kept + 1);
        ++kept;
    }
    list.items.resize(kept);
    list.runs.resize(kept);
    list.holes = false;
}

// Counts entries, including holes not yet closed; FrameRunnable counts just those whose updates
// would run.
size_t World::FrameListed(bool late) const {
    return _frameLists[late ? 1 : 0].items.size();
}

size_t World::FrameRunnable(bool late) const {
    const auto& runs = _frameLists[late ? 1 : 0].runs;
    return static_cast<size_t>(std::count(runs.begin(), runs.end(), uint8_t{1}));
}

void World::RunSystemsFrame() {
    for (System* s : SystemsSnapshot()) {
        s->OnFrame(_deltaTime);
    }
}

std::vector<System*> World::SystemsSnapshot() const {
    // A system created during a pass (the first sound of an animation event) joins the next pass;
    // the sorted list may be reordered under us, so never walk it directly.
    std::vector<System*> out;
    out.reserve(_systems.size());
    for (const auto& s : _systems) {
        out.push_back(s.get());
    }
    return out;
}

void World::SetFixedDeltaTime(float dt) {
    // At least 100 microseconds: a step that rounded to 0 would keep the loop in RunFixedSteps
    // from ending. NaN fails the comparison and also gives the minimum.
    _fixedDeltaTime = dt > 1e-4f ? dt : 1e-4f;
}

void World::OpenUrl(std::string_view url) {
    if (_services) {
        _services->OpenUrl(url);
    } else {
        Log("Open URL: " + std::string(url));
    }
}

size_t World::NextSystemSlot() {
    // Numbers are unique across all worlds and threads, so a world that lacks some system has a
    // null at its slot.
    static std::atomic<size_t> next{0};
    return next++;
}

void World::AddSystem(size_t slot, std::unique_ptr<System> system) {
    if (_systemsBySlot.size() <= slot) {
        _systemsBySlot.resize(slot + 1, nullptr);
    }
    // Sorting moves the owning pointers but not the systems themselves, so this plain pointer
    // stays good. The stable sort keeps systems of equal order in the sequence they were added.
    _systemsBySlot[slot] = system.get();
    _systems.push_back(std::move(system));
    std::stable_sort(_systems.begin(), _systems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- destroys

void World::FlushDestroys() {
    // OnDestroy may destroy more; run until nothing is pending.
    while (!_pendingObjectDestroys.empty() || !_pendingComponentDestroys.empty()) {
        // Moved out before the walk because OnDestroy may queue more into the member; the outer
        // loop picks those up.
        auto comps = std::move(_pendingComponentDestroys);
        _pendingComponentDestroys.clear();
        for (auto& ref : comps) {
            if (Component* c = ref.Get()) {
                DestroyComponentNow(*c);
            }
        }
        auto objs = std::move(_pendingObjectDestroys);
        _pendingObjectDestroys.clear();
        for (auto& ref : objs) {
            if (Object* o = ref.Get()) {
                DestroyNow(*o);
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (_frameLists[k].holes) {
            CompactFrameList(k);
        }
    }
}

// Disables the component, drops its delayed calls and routines, and only then calls OnDestroy, so
// none of them can fire on a component that has already said goodbye.
void World::DestroyComponentNow(Component& c) {
    c._destroying = true;
    RefreshFrameCalls(c);
    DisableNow(c);
    CancelInvokes(c, std::nullopt);
    StopRoutines(c);
    c.OnDestroy();
    Object& o = c.GetObject();
    auto& list = o._components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Held here until the list entry is erased, so the destructor runs when the object's
        // component list is whole again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

// Works in separate passes: collect and mark, disable everything, call OnDestroy on everything,
// then delete. OnDisable has thus run across the subtree before its first OnDestroy. Refs are used
// throughout because a callback may delete an object that was collected earlier.
void World::DestroyNow(Object& object) {
    // Collect the subtree, children after parents.
    std::vector<Ref<Object>> subtree;
    std::vector<Transform*> stack{&object.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->GetObject()._destroying = true;
        subtree.emplace_back(&t->GetObject());
        for (Transform* c : t->Children()) {
            stack.push_back(c);
        }
    }
    for (auto& ref : subtree) {
        if (Object* o = ref.Get()) {
            // By index, since OnDisable may add components to the object.
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component& c = *o->_components[i];
                c._destroying = true;
                RefreshFrameCalls(c);
                DisableNow(c);
            }
        }
    }
    for (auto& ref : subtree) {
        if (Object* o = ref.Get()) {
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component& c = *o->_components[i];
                CancelInvokes(c, std::nullopt);
                StopRoutines(c);
                // A component still waiting for OnCreate gets no OnDestroy either.
                if (c._created) {
                    c.OnDestroy();
                }
            }
        }
    }
    // Children are deleted before their parents so no one points at a freed transform.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Object* o = it->Get();
        if (!o) {
            continue;
        }
        o->GetTransform().Detach();
        // The last object takes the freed place, as it always has: the order of the list is
        // the order lookups by name and tag see.
        const size_t at = o->_worldIndex;
        if (at < _objects.size() && _objects[at].get() == o) {
            // Keeps the object alive until the list is mended. Deleting index 1 of 5 moves the
            // object at index 4 into place 1 and shortens the list to 4.
            std::unique_ptr<Object> owned = std::move(_objects[at]);
            if (at + 1 != _objects.size()) {
                _objects[at] = std::move(_objects.back());
                _objects[at]->_worldIndex = at;
            }
            _objects.pop_back();
        }
    }
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string_view name) {
    // Only remembers the name; a later call in the same frame replaces it, and Advance loads the
    // scene as its last step.
    _pendingScene = std::string(name);
}

// Tears the old scene down before returning, so pointers the caller holds to its objects may be
// dead afterwards.
bool World::LoadSceneNow(std::string_view name) {
    MakeCurrent();
    if (!FindScene(name)) {
        LogWarning("Scene not found: " + std::string(name));
        return false;
    }
    DoSceneLoad(std::string(name));
    return true;
}

void World::ReleaseUnusedAssets() {
    for (System* s : SystemsSnapshot()) {
        s->OnReleaseUnusedAssets();
    }
}

void World::DoSceneLoad(const std::string& name) {
    const SceneBuilder* builder = FindScene(name);
    // Checked before anything is destroyed, so an unknown name leaves the present scene intact.
    if (!builder) {
        LogWarning("Scene not found: " + name);
        return;
    }
    FlushDestroys();
    std::vector<Ref<Object>> roots;
    for (const auto& o : _objects) {
        // Only roots are asked, so children stay or go with their root. They are collected first
        // because DestroyNow reorders _objects.
        if (!o->GetTransform().Parent() && !o->SurvivesSceneLoad()) {
            roots.emplace_back(o.get());
        }
    }
    for (auto& ref : roots) {
        if (Object* o = ref.Get()) {
            DestroyNow(*o);
        }
    }
    // Catches what OnDestroy queued during the teardown, so systems hear of the unload with those
    // objects gone.
    FlushDestroys();
    for (System* s : SystemsSnapshot()) {
        s->OnSceneUnloaded();
    }
    _sceneName = name;
    ++_sceneLoads;
    if (_beforeSceneBuild) {
        _beforeSceneBuild(name);
    }
    BuildScope scope(*this);
    (*builder)(*this);
}

// ---------------------------------------------------------------- delayed calls

bool World::ScheduleInvoke(Component& target, std::string_view method, float delay, float repeat) {
    if (!target.AnswersMethod(method)) {
        LogWarning("Invoke: " + std::string(target.ClassName()) + " has no method '" +
                   std::string(method) + "'");
        return false;
    }
    uint64_t id = _nextId++;
    // A repeat of 0 means once. A positive interval too short to measure, such as 1e-7 s, rounds
    // to 0 and is raised to 1 so that it still repeats.
    _invokes[id] = InvokeEntry{Ref<Component>(target), std::string(method),
                               repeat > 0.f ? std::max<int64_t>(1, ToMicros(repeat)) : 0};
    QueueTimer(_timeUs + ToMicros(std::max(0.f, delay)), id);
    return true;
}

void World::CancelInvokes(const Component& target, std::optional<std::string_view> method) {
    for (auto it = _invokes.begin(); it != _invokes.end();) {
        // Leaves the timer in its queue; when due, it finds no entry under its id and is dropped.
        // No method name means every delayed call of the target.
        if (it->second.target.Id() == target.Id() && (!method || it->second.method == *method)) {
            it = _invokes.erase(it);
        } else {
            ++it;
        }
    }
}

bool World::HasInvoke(const Component& target, std::optional<std::string_view> method) const {
    for (const auto& [id, e] : _invokes) {
        if (e.target.Id() == target.Id() && (!method || e.method == *method)) {
            return true;
        }
    }
    return false;
}

void World::QueueTimer(int64_t dueUs, uint64_t id) {
    // The sequence number orders timers due at the same time and tells RunScheduled which ones
    // were added during its pass.
    _timers.push(Timer{dueUs, _nextSeq++, id});
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    // Release hands over the coroutine frame, so each way out from here must either destroy it or
    // store it in _routines.
    Routine::Handle h = routine.Release();
    if (!h) {
        return 0;
    }
    if (owner._destroying) {
        h.destroy();
        return 0;
    }
    uint64_t id = _nextId++;
    _routines[id] = RoutineEntry{h, Ref<Component>(owner)};
    // Runs the routine up to its first wait right away. If it finishes there its entry is already
    // gone, and the caller gets 0.
    ResumeRoutine(id);
    return _routines.count(id) ? id : 0;
}

void World::StopRoutine(RoutineHandle handle) {
    auto it = _routines.find(handle);
    if (it == _routines.end()) {
        return;
    }
    if (handle == _runningRoutine) {
        it->second.stopRequested = true;  // cannot free the frame we are running in
        return;
    }
    EraseRoutine(handle);
}

void World::StopRoutines(const Component& owner) {
    // Ids are gathered first because StopRoutine may erase from the map being walked.
    std::vector<uint64_t> ids;
    for (const auto& [id, e] : _routines) {
        if (e.owner.Id() == owner.Id()) {
            ids.push_back(id);
        }
    }
    for (uint64_t id : ids) {
        StopRoutine(id);
    }
}

void World::EraseRoutine(uint64_t id) {
    auto it = _routines.find(id);
    if (it == _routines.end()) {
        return;
    }
    if (it->second.handle) {
        it->second.handle.destroy();
    }
    _routines.erase(it);
    // Queued timers and wait lists holding the id find nothing and are dropped.
}

void World::ResumeRoutine(uint64_t id) {
    auto it = _routines.find(id);
    if (it == _routines.end()) {
        return;
    }
    if (!it->second.owner || it->second.stopRequested) {
        EraseRoutine(id);
        return;
    }
    Routine::Handle h = it->second.handle;
    h.promise().wait = WaitRequest{};
    // Restored afterwards because a routine can start another, and each must be known as the
    // running one in its turn.
    uint64_t previous = _runningRoutine;
    _runningRoutine = id;
    h.resume();
    _runningRoutine = previous;
    // Looked up again, since the routine's own code may have changed the map. The handle is used
    // only once the entry is known to exist.
    it = _routines.find(id);
    if (it == _routines.end()) {
        return;
    }
    if (h.done() || it->second.stopRequested || !it->second.owner) {
        EraseRoutine(id);
        return;
    }
    QueueRoutineWait(id);
}

void World::QueueRoutineWait(uint64_t id) {
    RoutineEntry& e = _routines.at(id);
    WaitRequest& w = e.handle.promise().wait;
    switch (w.kind) {
        case WaitKind::GameSeconds:
            QueueTimer(_timeUs + ToMicros(std::max(0.0, w.seconds)), id);
            break;
        case WaitKind::RealSeconds:
            _realTimers.push_back(
                Timer{_realTimeUs + ToMicros(std::max(0.0, w.seconds)), _nextSeq++, id});
            break;
        case WaitKind::Until:
            _untilRoutines.push_back(id);
            break;
        case WaitKind::NextFrame:
        case WaitKind::None:
            // Remembers the frame of the request. A routine that starts waiting in an update of
            // frame 10 is passed over by RunScheduled in that frame and resumed in frame 11.
            e.waitFrame = _frameCount;
            _nextFrameRoutines.push_back(id);
            break;
    }
}

void World::RunScheduled() {
    // Routines waiting for a frame, asked for in an earlier frame.
    {
        auto waiting = std::move(_nextFrameRoutines);
        _nextFrameRoutines.clear();
        for (uint64_t id : waiting) {
            auto it = _routines.find(id);
            if (it == _routines.end()) {
                continue;
            }
            if (it->second.waitFrame >= _frameCount) {
                _nextFrameRoutines.push_back(id);
            } else {
                ResumeRoutine(id);
            }
        }
    }
    // Routines waiting for a condition.
    {
        // A routine that waits on a condition again goes into the fresh list, so it is tested once
        // per pass. An empty condition counts as met.
        auto waiting = std::move(_untilRoutines);
        _untilRoutines.clear();
        for (uint64_t id : waiting) {
            auto it = _routines.find(id);
            if (it == _routines.end()) {
                continue;
            }
            auto& cond = it->second.handle.promise().wait.until;
            if (!it->second.owner) {
                EraseRoutine(id);
            } else if (!cond || cond()) {
                ResumeRoutine(id);
            } else {
                _untilRoutines.push_back(id);
            }
        }
    }
    // Real-time waits.
    if (!_realTimers.empty()) {
        std::vector<Timer> due;
        // Moves the waits still running to the front and the due ones behind them. The due ones
        // are cut off before any routine resumes, since resuming may add to _realTimers.
        auto keep = std::partition(_realTimers.begin(), _realTimers.end(),
                                   [&](const Timer& t) { return t.dueUs > _realTimeUs; });
        due.assign(keep, _realTimers.end());
        _realTimers.erase(keep, _realTimers.end());
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return b > a; });
        for (const Timer& t : due) {
            ResumeRoutine(t.id);
        }
    }
    // Game-time timers, due time first, then the order scheduled. What this pass schedules for
    // "now" waits for the next frame, so a zero delay cannot spin forever.
    const uint64_t seqLimit = _nextSeq;
    while (!_timers.empty() && _timers.top().dueUs <= _timeUs && _timers.top().seq < seqLimit) {
        Timer t = _timers.top();
        _timers.pop();
        if (auto inv = _invokes.find(t.id); inv != _invokes.end()) {
            // Copied because the map entry may be erased before or during the call.
            InvokeEntry entry = inv->second;
            Component* c = entry.target.Get();
            if (!c || c->_destroying) {
                _invokes.erase(inv);
                continue;
            }
            if (entry.repeatUs > 0) {
                // Counts from the due time, not from now, so late frames cause no drift: due at
                // 1.0 s with a repeat of 0.1 s, it is queued for 1.1 s even if the clock shows
                // 1.35. Queued before the call, so the method can cancel its own repeat.
                QueueTimer(t.dueUs + entry.repeatUs, t.id);
            } else {
                // Erased before the call, so a method that schedules itself again gets a new
                // entry.
                _invokes.erase(inv);
            }
            c->CallMethod(entry.method);
        } else if (_routines.count(t.id)) {
            ResumeRoutine(t.id);
        }
    }
}

}  // namespace engine
