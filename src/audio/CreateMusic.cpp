/*
 * Find-or-create for a single music object that outlives scenes, with the object's name as its
 * only key.
 */
#include "audio/CreateMusic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "fx/KeepOnSceneLoad.h"

namespace game {

void CreateMusic::OnStart() {
    engine::World& world = GetWorld();
    engine::Object* music = world.Find(kMusicObjectName);
    engine::Log(std::string("music == null = ") + (music ? "False" : "True"));
    if (!music) {
        music = world.Instantiate(kMusicTemplate, GetTransform().Position());
        // Without an instance the scene goes on without music; the next CreateMusic to start tries
        // again.
        if (!music) {
            return;
        }
        music->GetTransform().SetLocalPosition(glm::vec3(0.f));
        // This name is what the lookup above searches for; an instance left under another name
        // would be missed and doubled.
        music->SetName(kMusicObjectName);
        return;
    }
    music->GetTransform().SetLocalPosition(glm::vec3(0.f));
    // One marker is enough: a battle reloaded a thousand times must not grow the object.
    auto* keep = music->GetComponent<KeepOnSceneLoad>();
    if (!keep) {
        keep = &music->AddComponent<KeepOnSceneLoad>();
    }
    keep->DontDestroy();
}

}  // namespace game
