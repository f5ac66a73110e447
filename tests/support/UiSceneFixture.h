#pragma once
// Moved to GameSceneFixture.h (testsupport::GameSceneTest, BuildUi); this name stays only until
// the last test using it has moved.

#include "GameSceneFixture.h"

namespace uiscene {

using testsupport::SmallTroopList;

class UiSceneTest : public testsupport::GameSceneTest {
protected:
    void Build(int level = 1, std::vector<content::UnitButtonInfo> units = SmallTroopList(),
               bool start = true) {
        BuildUi(level, std::move(units), start);
        ui = testsupport::GameSceneTest::Ui();
    }
    engine::UiSystem& Ui() { return UiSystem(); }
    void TapOn(const engine::Object& o) { h.Tap(CenterOf(o)); }
    void TapOn(const engine::Ref<engine::UiButton>& b) {
        ASSERT_TRUE(b) << "no such button";
        TapOn(b->GetObject());
    }

    content::GameSceneUi ui;
};

}  // namespace uiscene
