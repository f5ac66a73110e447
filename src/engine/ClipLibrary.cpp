/*
 * Keeps one map of shared clips for the whole process, which Add, Find and Names each reach
 * through Lib() under its mutex.
 */
#include "engine/ClipLibrary.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Library {
    std::mutex mutex;  // tests and tools may build content from several threads
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
};

// Built on the first call, which C++ makes thread-safe, so static initializers elsewhere can
// already add clips.
Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

std::shared_ptr<const AnimationClip> ClipLibrary::Add(AnimationClip clip) {
    auto shared = std::make_shared<const AnimationClip>(std::move(clip));
    std::lock_guard lock(Lib().mutex);
    Lib().clips[shared->Name()] = shared;
    return shared;
}

std::shared_ptr<const AnimationClip> ClipLibrary::Find(std::string_view name) {
    std::lock_guard lock(Lib().mutex);
    // The map's std::less<> lets a string_view be looked up without building a std::string.
    auto it = Lib().clips.find(name);
    return it == Lib().clips.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() {
    std::lock_guard lock(Lib().mutex);
    std::vector<std::string> out;
    for (const auto& [name, clip] : Lib().clips) {
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
