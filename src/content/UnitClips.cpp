/*
 * Builds animation clips from parsed unit data and hands them out by set name. RegisterUnitClips
 * has to run first: it fills the map behind Sets, which the two lookups at the end only read, so
 * until then they find no set. Clips are held by shared pointer, so a set's list and its
 * controller use the same ones.
 */
#include "content/UnitClips.h"

#include <map>
#include <vector>

#include "content/UnitData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/animation/ClipPlayer.h"

namespace game {

namespace {

struct ClipSet {
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
    std::shared_ptr<const engine::AnimatorController> controller;
};

// Created on first use, and std::less<> lets it be searched by string_view without building a
// string.
std::map<std::string, ClipSet, std::less<>>& Sets() {
    static std::map<std::string, ClipSet, std::less<>> sets;
    return sets;
}

engine::PoseKind PoseFromName(const std::string& name) {
    // The search stops at Crawl, so a pose placed after it in the enum would come back as Idle.
    for (int k = 0; k <= static_cast<int>(engine::PoseKind::Crawl); ++k) {
        auto kind = static_cast<engine::PoseKind>(k);
        if (engine::PoseKindName(kind) == name) {
            return kind;
        }
    }
    return engine::PoseKind::Idle;  // the loader has checked the name already
}

engine::AnimationClip MakeClip(const ClipData& data, std::string name) {
    engine::AnimationClip clip(std::move(name), data.length, data.loop, PoseFromName(data.pose));
    for (const ClipEventData& e : data.events) {
        clip.AddEvent(e.time, e.method);
    }
    return clip;
}

}  // namespace

std::string UnitClipLibraryName(std::string_view set, std::string_view clip) {
    return std::string(set) + "/" + std::string(clip);
}

void RegisterUnitClips(const UnitDataSet& data) {
    for (const auto& [setName, clips] : data.clipSets) {
        ClipSet built;
        auto controller = std::make_shared<engine::AnimatorController>();
        for (const ClipData& c : clips) {
            // A clip's name is fixed when it is built, so the short name and the library name each
            // need a clip of their own.
            auto local = std::make_shared<const engine::AnimationClip>(MakeClip(c, c.name));
            built.clips.push_back(local);
            engine::ClipLibrary::Add(MakeClip(c, UnitClipLibraryName(setName, c.name)));
            controller->AddState(c.name, local, 1.f, c.loop);
        }
        controller->AddBool("Attacking").AddBool("Spawning");
        controller->SetDefaultState("Idle");
        built.controller = std::move(controller);
        // A second registration replaces the set here; clips and controllers still held elsewhere
        // stay alive through their shared pointers.
        Sets()[setName] = std::move(built);
    }
}

bool AddUnitClips(engine::ClipPlayer& player, std::string_view set) {
    auto it = Sets().find(set);
    if (it == Sets().end()) {
        return false;
    }
    for (const auto& clip : it->second.clips) {
        player.AddClip(clip);
    }
    return true;
}

std::shared_ptr<const engine::AnimatorController> UnitAnimatorController(std::string_view set) {
    auto it = Sets().find(set);
    return it == Sets().end() ? nullptr : it->second.controller;
}

}  // namespace game
