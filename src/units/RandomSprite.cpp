/*
 * Keeps the index drawn at start so that the clean and bloody pictures stay paired.
 */
#include "units/RandomSprite.h"

#include "engine/core/Random.h"

namespace game {

void RandomSprite::OnStart() {
    if (_sprites.empty()) {
        return;
    }
    _index = engine::Random::Range(0, static_cast<int>(_sprites.size()));
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetSprite(_sprites[static_cast<size_t>(_index)]);
    }
}

void RandomSprite::SetBloody() {
    engine::SpriteRenderer* r = _spriteRenderer.Get();
    // The bloody list may be shorter than the clean one; an index past its end leaves the current
    // picture.
    if (r && _index >= 0 && static_cast<size_t>(_index) < _spritesBloody.size()) {
        r->SetSprite(_spritesBloody[static_cast<size_t>(_index)]);
    }
}

}  // namespace game
