#pragma once
// OutroScene: the timing of an outro scene. When it starts it hides the fade (when there is one),
// shows it after `_startFadeTime` seconds and loads `_nextSceneName` after `_startNextSceneTime`.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class OutroScene : public engine::Component {
public:
    engine::Ref<engine::Object> _fade;
    float _startFadeTime = 2.5f;
    float _startNextSceneTime = 7.f;
    std::string _nextSceneName = "Outro1";

    void OnStart() override;
    void StartFade();
    void LoadNextScene();

    static void DescribeMethods(engine::MethodTable<OutroScene> m);
};

}  // namespace game
