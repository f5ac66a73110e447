/*
 * Once a frame this finds the unit button under the pointer, times how long the pointer has stayed
 * on it, and opens or hides the card. The steps pass an index into the entries, with -1 for no
 * button.
 */
#include "campaign/UnitCard.h"

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiRect.h"

namespace game {

void UnitCard::OnStart() {
    Show(-1);
}

int UnitCard::ButtonUnderPointer() const {
    const glm::vec2 p = GetWorld().GetInput().PointerPosition();
    for (size_t i = 0; i < _entries.size(); ++i) {
        const engine::Object* b = _entries[i].button.Get();
        if (!b || !b->ActiveInHierarchy()) {
            continue;
        }
        if (const auto* rect = b->GetComponent<engine::UiRect>();
            rect && rect->ScreenRect().Contains(p)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void UnitCard::OnUpdate() {
    const int under = ButtonUnderPointer();
    if (under != _under) {
        _under = under;
        // Time gathered on one button must not count towards the next.
        _rest = 0.f;
    } else {
        _rest += GetWorld().UnscaledDeltaTime();
    }
    if (under < 0) {
        Show(-1);
        return;
    }
    const bool held = GetWorld().GetInput().PrimaryHeld();
    // The limit is picked afresh each frame: after 0.4 s a hovering pointer has passed 0.35, a
    // held one still waits for 0.5.
    if (_rest >= (held ? _pressSeconds : _hoverSeconds)) {
        Show(under);
    }
}

void UnitCard::Show(int entry) {
    // A repeated -1 goes through, so the call at start switches the card off although _shown
    // already holds -1.
    if (entry == _shown && entry >= 0) {
        return;
    }
    _shown = entry;
    if (entry >= 0) {
        const Entry& e = _entries[static_cast<size_t>(entry)];
        if (engine::UiText* title = _title.Get()) {
            title->SetText(e.title);
        }
        if (engine::UiText* text = _text.Get()) {
            text->SetText(e.text);
        }
    }
    if (engine::Object* card = _card.Get()) {
        card->SetActive(entry >= 0);
    }
}

}  // namespace game
