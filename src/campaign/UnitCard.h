#pragma once
// UnitCard: the card that tells a unit kind's numbers and strengths. It shows over the formation
// screen while the pointer rests on a unit button (a mouse hovering for `_hoverSeconds`, or a
// finger held on it for `_pressSeconds`), filled with that button's title and lines, and goes
// when the pointer leaves the button or the button is hidden. Times are real seconds, so a frozen
// battle does not hold a card up.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiText;
}

namespace game {

class UnitCard : public engine::Component {
public:
    struct Entry {
        engine::Ref<engine::Object> button;
        std::string title;
        std::string text;
    };

    engine::Ref<engine::Object> _card;
    engine::Ref<engine::UiText> _title;
    engine::Ref<engine::UiText> _text;
    std::vector<Entry> _entries;
    float _hoverSeconds = 0.35f;
    float _pressSeconds = 0.5f;

    void OnStart() override;
    void OnUpdate() override;
    // The entry whose button the card shows now, or -1.
    int Shown() const { return _shown; }

private:
    int _under = -1;  // the button under the pointer
    float _rest = 0.f;
    int _shown = -1;

    int ButtonUnderPointer() const;
    void Show(int entry);
};

}  // namespace game
