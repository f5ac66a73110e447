/*
 * Runs a timed scene that hides its fade, shows it after `_startFadeTime` and loads the next scene
 * after `_startNextSceneTime`. Both delays count from OnStart, and the names given to Invoke must
 * match those in DescribeMethods.
 */
#include "campaign/OutroScene.h"

#include "engine/core/World.h"

namespace game {

void OutroScene::OnStart() {
    if (engine::Object* fade = _fade.Get()) {
        fade->SetActive(false);
    }
    Invoke("StartFade", _startFadeTime);
    Invoke("LoadNextScene", _startNextSceneTime);
}

void OutroScene::StartFade() {
    if (engine::Object* fade = _fade.Get()) {
        fade->SetActive(true);
    }
}

void OutroScene::LoadNextScene() {
    GetWorld().LoadScene(_nextSceneName);
}

void OutroScene::DescribeMethods(engine::MethodTable<OutroScene> m) {
    m.Add("StartFade", &OutroScene::StartFade);
    m.Add("LoadNextScene", &OutroScene::LoadNextScene);
}

}  // namespace game
