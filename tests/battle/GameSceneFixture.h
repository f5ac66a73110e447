#pragma once
// Moved to tests/support/GameSceneFixture.h (testsupport::GameSceneTest); this name stays only
// until the last test using it has moved.

#include "../support/GameSceneFixture.h"

namespace gamescene {

class GameSceneTest : public testsupport::GameSceneTest {
protected:
    void TapButton(const engine::Ref<engine::UiButton>& b) { TapOn(b); }
};

}  // namespace gamescene
