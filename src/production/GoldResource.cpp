/*
 * Keeps the shared deposit list in step with what can be mined: a deposit enters it at start and
 * leaves it before it is destroyed, so a search no longer finds a spent one. Each miner's call
 * takes its own share, so two miners empty a deposit twice as fast.
 */
#include "production/GoldResource.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "model/GameModel.h"

namespace game {

namespace {

void Unregister(const GoldResource* deposit) {
    auto& list = GameModel::GoldResources;
    auto it = std::find_if(list.begin(), list.end(),
                           [deposit](const engine::Ref<GoldResource>& r) { return r == deposit; });
    if (it != list.end()) {
        list.erase(it);
    }
}

}  // namespace

void GoldResource::OnStart() {
    GameModel::GoldResources.emplace_back(this);
    _resourceRemaining = engine::Random::Value() + 0.3f;
    UpdateScale();
}

void GoldResource::OnDestroy() {
    // A deposit removed with its scene (or by anything else) must not stay listed.
    Unregister(this);
}

void GoldResource::UpdateScale() {
    engine::Object* body = _container.Get();
    if (!body) {
        return;
    }
    // Gold above 1 shows at full size: a deposit starting at 1.3 does not begin to shrink until
    // 0.3 is mined, 30 seconds for one miner.
    const float s = _minScale + (_maxScale - _minScale) * std::clamp(_resourceRemaining, 0.f, 1.f);
    body->GetTransform().SetLocalScale({s, s, s});
}

void GoldResource::CollectResource() {
    _resourceRemaining -= kMiningRate * GetWorld().DeltaTime();
    UpdateScale();
    if (_resourceRemaining < 0.f) {
        DestroyGold();
    }
}

void GoldResource::DestroyGold() {
    // OnDestroy() unregisters again later; that second search finds nothing and changes nothing.
    Unregister(this);
    if (!GetObject().IsDestroying()) {
        GetWorld().Destroy(GetObject());
    }
}

}  // namespace game
