#pragma once
// State that static code reaches by name (a class's static fields, the random generator, the
// preferences store in use) but that belongs to the world that runs it.
//
// Each kind of state is one block type T. Every thread has one live T, reached with
// WorldState<T>::Live(): it holds the values of the world that is current on that thread. Each
// world keeps its own T aside while another world is current, and the blocks are exchanged when
// the current world changes (World::MakeCurrent, which World::Step and World::LoadSceneNow call
// for a world that is not current). So two worlds on two threads never share a block, and two
// worlds stepped in turn on one thread each see only their own values.
//
// Which values a world starts with:
//   - the first world on a thread (no other world exists there) takes the thread's live values as
//     they are, so code that sets things up before making its world keeps working;
//   - a world made while another exists on its thread starts from a default-constructed T;
//   - when the current world is destroyed, the world current before it gets its values back; when
//     it was the last one, the live values go back to their defaults, so nothing a world did
//     reaches the next world made on the thread. Blocks that hold what the thread sets up for
//     its worlds rather than a world's own state (the preferences store in use, the language)
//     say so with `static constexpr bool kThreadSetUp = true;` and stay as the world left them.
//
// A block type is default-constructible and swappable; its default values are its start-up values.
// A class keeps its static field names for its callers with thread_local references into the live
// block:
//
//     struct ScoreState { int Score = 0; std::vector<int> Hits; };
//     class Score {
//     public:
//         inline static thread_local int& Value = engine::WorldState<ScoreState>::Live().Score;
//     };
//
// A world and everything in it lives on one thread: objects, refs and blocks never cross threads.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

class World;

namespace worldstate {

struct BlockType {
    void* (*make)();
    void (*destroy)(void*);
    // Exchanges a world's stashed block with the calling thread's live one.
    void (*swapWithLive)(void*);
    // Puts the calling thread's live block back to its defaults (not for thread set-up blocks).
    void (*resetLive)();
};

// Registers a block type once; the index of its slot in every world.
size_t Register(const BlockType& type);

}  // namespace worldstate

template <class T>
class WorldState {
public:
    // This thread's live block: the current world's values.
    static T& Live() {
        thread_local T live;
        static const size_t slot = worldstate::Register(
            {&Make, &Destroy, &SwapWithLive, ThreadSetUp() ? nullptr : &ResetLive});
        (void)slot;
        return live;
    }

private:
    static void* Make() { return new T(); }
    static void Destroy(void* block) { delete static_cast<T*>(block); }
    static void SwapWithLive(void* block) {
        using std::swap;
        swap(Live(), *static_cast<T*>(block));
    }
    static void ResetLive() {
        T fresh;
        SwapWithLive(&fresh);
    }
    static constexpr bool ThreadSetUp() {
        if constexpr (requires { T::kThreadSetUp; }) {
            return T::kThreadSetUp;
        }
        return false;
    }
};

}  // namespace engine

namespace engine {

template <class Owner, class T, int N>
struct PerWorldValue {
    T value{};
};

// This thread's live value of one per-world static field, value-initialised in a new world.
// Owner (the class the field belongs to) and N tell apart fields of the same type:
//
//     inline static thread_local Ref<Manager>& Instance = engine::PerWorld<Manager,
//     Ref<Manager>>();
template <class Owner, class T, int N = 0>
T& PerWorld() {
    return WorldState<PerWorldValue<Owner, T, N>>::Live().value;
}

}  // namespace engine
