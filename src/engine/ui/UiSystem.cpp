/*
 * Flattens the UI trees into one list in draw order and turns the primary pointer into presses,
 * drags, clicks and scene taps. Hit tests lay the trees out afresh and search that list from its
 * end, after trying the rows of an open dropdown. PointerDown, PointerMove and PointerUp share one
 * press record: down decides who owns the press, move notes how far it strayed, and up decides
 * whether it was a tap and who receives it. Without a preceding down, move and up do nothing.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControls.h"
#include "engine/ui/UiGraphics.h"

namespace engine {

namespace {

bool HasUiAncestor(const Object& o) {
    for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) {
        if (t->GetObject().GetComponent<UiRect>()) {
            return true;
        }
    }
    return false;
}

// Disabled components and those being destroyed do not count, so an element can stop catching taps
// while it is still listed.
bool CatchesTaps(const Object& o) {
    for (const auto& c : o.Components()) {
        if (!c->Enabled() || c->IsDestroying()) {
            continue;
        }
        if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->RaycastTarget()) {
            return true;
        }
        if (dynamic_cast<const UiSelectable*>(c.get())) {
            return true;
        }
    }
    return false;
}

// What an element hands to its children. Each visit works on its own copy, so a group on one
// sibling cannot affect the next.
struct Inherited {
    UiLayout layout;
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Walks the UI trees once, splitting off nested canvases that sort on their own.
class Collector {
public:
    explicit Collector(const World& world) : _world(world) {}

    void Run(const std::vector<UiRect*>& rects, std::vector<UiElement>& out) {
        glm::ivec2 screen = _world.ScreenSize();
        Rect full{0.f, 0.f, static_cast<float>(screen.x), static_cast<float>(screen.y)};
        for (UiRect* r : rects) {
            Object& o = r->GetObject();
            // Only the top element of a tree starts a walk; the others are reached from it.
            // Comparing with the object's first UiRect keeps an object holding two from being
            // walked twice.
            if (o.GetComponent<UiRect>() != r || o.IsDestroying() || !o.ActiveInHierarchy() ||
                HasUiAncestor(o)) {
                continue;
            }
            Tree t;
            t.root = &o;
            t.state.layout.rect = full;
            if (auto* canvas = o.GetComponent<UiCanvas>()) {
                t.rootCanvas = true;
                t.sortOrder = canvas->SortOrder();
                t.state.layout.unit = glm::vec2(canvas->ScaleFor(screen));
            }
            _trees.push_back(t);
        }
        // Visiting may discover more trees; they join the end of the list.
        for (size_t i = 0; i < _trees.size(); ++i) {
            // Grows in step with the trees, so that index i means the same tree in both lists.
            _elements.emplace_back();
            // Copied because visiting can append to _trees and move its storage, which would leave
            // a reference dangling.
            Tree t = _trees[i];
            Visit(*t.root, t.state, i, true);
        }
        std::vector<size_t> order(_trees.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        // Stability keeps ties in list order: sort orders 0, 5, 0 are drawn as trees 0, 2, 1.
        // Nested canvases were appended later, so on a tie they land above the root trees.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return _trees[a].sortOrder < _trees[b].sortOrder;
        });
        for (size_t i : order) {
            out.insert(out.end(), _elements[i].begin(), _elements[i].end());
        }
    }

private:
    struct Tree {
        Object* root = nullptr;
        Inherited state;
        int sortOrder = 0;
        bool rootCanvas = false;
    };

    void Visit(Object& o, const Inherited& parent, size_t tree, bool treeRoot) {
        if (!o.ActiveSelf() || o.IsDestroying()) {
            return;
        }
        // A nested sorting canvas is queued with its parent's state, so layout and alpha still
        // carry over. The root test stops it from being queued again when its own turn comes.
        if (!treeRoot) {
            if (auto* canvas = o.GetComponent<UiCanvas>();
                canvas && canvas->Enabled() && canvas->OverrideSorting()) {
                Tree t;
                t.root = &o;
                t.state = parent;
                t.sortOrder = canvas->SortOrder();
                _trees.push_back(t);
                return;
            }
        }
        Inherited state = parent;
        UiRect* rect = o.GetComponent<UiRect>();
        // A root canvas keeps the full screen and scale set in Run; a nested canvas heading its
        // own tree is still laid out in its parent.
        if (rect && !(treeRoot && _trees[tree].rootCanvas)) {
            state.layout = rect->ResolveIn(parent.layout);
        }
        for (UiCanvasGroup* g : o.GetComponents<UiCanvasGroup>()) {
            if (!g->Enabled()) {
                continue;
            }
            // Ignoring parents drops everything gathered so far, including earlier groups on this
            // same object. Under a parent alpha of 0.5, a group of 0.5 normally gives 0.25, but
            // 0.5 when it ignores parents.
            if (g->IgnoreParentGroups()) {
                state.alpha = g->Alpha();
                state.interactable = g->Interactable();
                state.blocksRaycasts = g->BlocksRaycasts();
            } else {
                state.alpha *= g->Alpha();
                state.interactable = state.interactable && g->Interactable();
                state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
            }
        }
        // An object without a rect adds no element, yet its groups and inherited layout still pass
        // to its children.
        if (rect) {
            UiElement e;
            e.object = &o;
            e.layout = state.layout;
            e.alpha = state.alpha;
            e.interactable = state.interactable;
            e.blocksRaycasts = state.blocksRaycasts;
            e.catchesTaps = CatchesTaps(o);
            e.sortOrder = _trees[tree].sortOrder;
            _elements[tree].push_back(e);
        }
        for (Transform* child : o.GetTransform().Children()) {
            Visit(child->GetObject(), state, tree, false);
        }
    }

    const World& _world;
    std::vector<Tree> _trees;
    std::vector<std::vector<UiElement>> _elements;
};

}  // namespace

// Lets a hit on a label or image inside a control find that control. One that is not interactable
// is returned as well, which is how it swallows a press instead of passing it to a control further
// up.
UiSelectable* ControlFor(Object* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        for (UiSelectable* s : t->GetObject().GetComponents<UiSelectable>()) {
            if (s->Enabled()) {
                return s;
            }
        }
    }
    return nullptr;
}

UiSystem::UiSystem(World& world) : _world(world) {}

void UiSystem::Register(UiRect& rect) {
    _rects.push_back(&rect);
}

void UiSystem::Unregister(UiRect& rect) {
    // Ordered erase: equal canvas orders fall back to creation order.
    auto it = std::find(_rects.begin(), _rects.end(), &rect);
    if (it != _rects.end()) {
        _rects.erase(it);
    }
}

// Appends to out without clearing it.
void UiSystem::CollectElements(std::vector<UiElement>& out) const {
    Collector(_world).Run(_rects, out);
}

std::vector<UiElement> UiSystem::Elements() const {
    std::vector<UiElement> out;
    CollectElements(out);
    return out;
}

namespace {

// Option rows are tried first, ahead of whatever elements lie under the open list. The elements
// come bottom first, so the reverse walk meets the top-most one first.
Object* TopHit(const std::vector<UiElement>& elements, const UiDropdown* open, glm::vec2 p) {
    if (open && open->IsExpanded() && open->OptionAt(p) >= 0) {
        return &open->GetObject();
    }
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (it->blocksRaycasts && it->catchesTaps && it->layout.rect.Contains(p)) {
            return it->object;
        }
    }
    return nullptr;
}

}  // namespace

Object* UiSystem::HitTest(glm::vec2 point) const {
    return TopHit(Elements(), _expanded.Get(), point);
}

bool UiSystem::IsPointerOverUi() const {
    // Laid out once and shared by the pointer and every touch, since each layout walks all the
    // trees.
    std::vector<UiElement> elements = Elements();
    const Input& in = _world.GetInput();
    if (TopHit(elements, _expanded.Get(), in.PointerPosition())) {
        return true;
    }
    return std::any_of(in.Touches().begin(), in.Touches().end(), [&](const Touch& t) {
        return TopHit(elements, _expanded.Get(), t.position) != nullptr;
    });
}

void UiSystem::OnFrame(float) {
    const Input& in = _world.GetInput();
    glm::vec2 p = in.PointerPosition();
    if (in.PrimaryPressedThisFrame()) {
        PointerDown(p);
    } else if (_press.active && in.PrimaryHeld()) {
        PointerMove(p);
    }
    // Tested apart from the press above, so a press and release within one frame still make a
    // complete tap.
    if (in.PrimaryReleasedThisFrame()) {
        PointerUp(p);
    } else if (_press.active && !in.PrimaryHeld()) {
        // Input was cleared mid-press: let a held control go, with no click.
        if (UiSelectable* c = _press.control.Get()) {
            c->HandlePointerUp(p);
        }
        _press = Press{};
    }
}

void UiSystem::PointerDown(glm::vec2 point) {
    _press = Press{};
    _press.active = true;
    _press.start = point;
    if (UiDropdown* open = _expanded.Get(); open && open->IsExpanded()) {
        int row = open->OptionAt(point);
        // The row is only remembered here; the value changes on release, if the pointer is still
        // on that row.
        if (row >= 0) {
            _press.overUi = true;
            _press.dropdown = open;
            _press.option = row;
            return;
        }
        UiRect* r = open->GetUiRect();
        // A press on the dropdown's own rect goes on to the normal path, so the control handles it
        // itself.
        if (!r || !r->ScreenRect().Contains(point)) {
            // A tap beside an open list only closes it.
            open->Hide();
            // Marks the press as used, so its release cannot reach the scene now that the list is
            // gone.
            _press.overUi = true;
            return;
        }
    }
    Object* hit = HitTest(point);
    // The press stays active with overUi unset, which lets its release become a scene tap.
    if (!hit) {
        _selected.Reset();
        return;
    }
    _press.overUi = true;
    UiSelectable* control = ControlFor(hit);
    if (control && control->IsInteractable()) {
        _press.control = control;
        _selected = &control->GetObject();
        control->HandlePointerDown(point);
    } else {
        _selected.Reset();
    }
}

void UiSystem::PointerMove(glm::vec2 point) {
    if (!_press.active) {
        return;
    }
    float d = glm::length(point - _press.start);
    // Keeps the greatest distance, not the last: a drag 30 pixels out and back to its start is no
    // tap with the default slop of 20.
    _press.farthest = std::max(_press.farthest, d);
    if (UiSelectable* c = _press.control.Get(); c && c->IsInteractable()) {
        c->HandleDrag(point);
    }
}

UiSystem::TapResult UiSystem::PointerUp(glm::vec2 point) {
    if (!_press.active) {
        return {};
    }
    // Counts the release point too, as the pointer may have jumped there since the last move.
    PointerMove(point);
    Press press = std::move(_press);
    // Cleared before any handler runs, so code called from a click finds no control held and may
    // begin a new press.
    _press = Press{};
    bool tap = press.farthest <= _tapSlop;

    if (press.option >= 0) {
        UiDropdown* d = press.dropdown.Get();
        if (d && tap && d->IsExpanded() && d->OptionAt(point) == press.option) {
            d->SetValue(press.option);
            d->Hide();
            return {TapTarget::Ui, &d->GetObject()};
        }
        return {};
    }
    // The control hears of the release even after a long drag; the click also needs a tap that
    // ends on the same control. Either way the press ends here and never reaches the scene.
    if (UiSelectable* c = press.control.Get()) {
        c->HandlePointerUp(point);
        if (tap && c->IsInteractable() && ControlFor(HitTest(point)) == c) {
            c->HandleClick();
            return {TapTarget::Ui, &c->GetObject()};
        }
        return {};
    }
    if (press.overUi || !tap || IsOverUi(point)) {
        return {};
    }
    return TapScene(point);
}

// Down and up at the same point leave the distance at zero, so only what lies under the point
// decides the outcome.
UiSystem::TapResult UiSystem::RouteTap(glm::vec2 point) {
    PointerDown(point);
    return PointerUp(point);
}

UiSystem::TapResult UiSystem::TapScene(glm::vec2 point) {
    Camera* camera = Camera::Main(_world);
    if (!camera) {
        return {};
    }
    Ray ray = camera->ScreenPointToRay(point);
    float range = camera->FarClip();
    std::optional<RaycastHit> hit;
    // A raycaster that has been set replaces physics entirely; its misses are not retried there.
    if (_raycaster) {
        hit = _raycaster(ray, range);
    } else if (const auto* physics = _world.FindSystem<Physics>()) {
        hit = physics->Raycast(ray, range);
    }
    if (!hit || !hit->object || !hit->object->ActiveInHierarchy()) {
        return {};
    }
    // Stored before the handlers run, so OnTap can read the tapped point. A miss returns earlier
    // and leaves the previous hit in place.
    _lastSceneTap = hit;
    Object* target = hit->object;
    // A tap handler may add or remove components; call the ones there now, while they live.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->Components()) {
        components.emplace_back(c.get());
    }
    for (const auto& ref : components) {
        // Checked just before each call, so a component that an earlier handler destroyed or
        // disabled is passed over.
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) {
            c->OnTap();
        }
    }
    return {TapTarget::Scene, target};
}

}  // namespace engine
