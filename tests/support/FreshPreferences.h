#pragma once
// A fresh in-memory preferences store for as long as the object lives; the store that was
// installed before comes back when it goes. Every WorldTest holds one, so a test starts with
// nothing saved and leaves nothing behind for the next. Tests without a world hold their own:
//
//     testsupport::FreshPreferences prefs;
//     prefs.Store().SetInt("LEVEL", 7);

#include <memory>

#include "engine/core/Preferences.h"

namespace testsupport {

class FreshPreferences {
public:
    FreshPreferences()
        : _previous(engine::Preferences::SetCurrent(engine::Preferences::InMemory())) {}
    ~FreshPreferences() { engine::Preferences::SetCurrent(std::move(_previous)); }
    FreshPreferences(const FreshPreferences&) = delete;
    FreshPreferences& operator=(const FreshPreferences&) = delete;

    // The store the game reads and writes while this object lives.
    engine::Preferences& Store() { return engine::Preferences::Current(); }

private:
    std::unique_ptr<engine::Preferences> _previous;
};

}  // namespace testsupport
