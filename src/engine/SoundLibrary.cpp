/*
 * Holds the process-wide map from name to shared sound clip; the static methods take its mutex
 * before touching the map.
 */
#include "engine/SoundLibrary.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct Library {
    std::mutex mutex;  // content may synthesize clips on several threads
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips;
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

std::shared_ptr<const SoundClip> SoundLibrary::Add(SoundClip clip) {
    // The clip is moved into shared storage before the lock is taken, so other threads wait only
    // for the map update.
    auto shared = std::make_shared<const SoundClip>(std::move(clip));
    std::lock_guard lock(Lib().mutex);
    Lib().clips[shared->Name()] = shared;
    return shared;
}

std::shared_ptr<const SoundClip> SoundLibrary::Find(std::string_view name) {
    std::lock_guard lock(Lib().mutex);
    auto it = Lib().clips.find(name);
    return it == Lib().clips.end() ? nullptr : it->second;
}

std::vector<std::string> SoundLibrary::Names() {
    std::lock_guard lock(Lib().mutex);
    std::vector<std::string> out;
    for (const auto& [name, clip] : Lib().clips) {
        // Names are copied out in the map's sorted order, so the result stays valid after the lock
        // is released.
        out.push_back(name);
    }
    return out;
}

}  // namespace engine
