#pragma once
// What a UI element shows: images, text labels and outlines. Nothing here draws; the render
// description (RenderFrame.h) reads these and a backend draws them.
//
// A UiGraphic's colour tints what it shows; its raycastTarget flag makes the element catch taps
// and count for the pointer-over-UI test. Images catch taps by default, text labels do not (so a
// label over the battle field never swallows a tap meant for the field).
//
// Rich text: with the flag on, a label's text may hold <b>…</b>, <i>…</i>, <color=#RRGGBB>…
// </color> (or #RRGGBBAA, or a colour name), and <size=N>…</size>; tags nest. A tag that is not one
// of these, a bad colour or size, or a closing tag with nothing open stays in the text as written,
// and a tag left open runs to the end. With the flag off the text is shown as it is.

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderColor.h"
#include "engine/render/Sprite.h"

namespace engine {

class UiRect;

class UiGraphic : public Component {
public:
    void OnCreate() override;

    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) {
        _color = c;
        OnStyleChanged();
    }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    UiRect* GetUiRect() const;

protected:
    explicit UiGraphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    virtual void OnStyleChanged() {}

private:
    Color _color = colors::kWhite;
    bool _raycastTarget;
};

class UiImage : public UiGraphic {
public:
    UiImage() : UiGraphic(true) {}

    const SpriteRef& GetSprite() const { return _sprite; }
    void SetSprite(SpriteRef sprite) { _sprite = std::move(sprite); }
    // Below 1 the image is shown filled from the left up to this fraction (progress bars).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }

private:
    SpriteRef _sprite;
    float _fillAmount = 1.f;
    bool _preserveAspect = false;
};

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// One stretch of text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color = colors::kWhite;
    float size = 14.f;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs; `base` gives the style outside every tag. Adjacent runs of the same
// style are merged and empty ones dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base);

class UiText : public UiGraphic {
public:
    UiText() : UiGraphic(false) {}

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool on);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    bool RichText() const { return _richText; }
    void SetRichText(bool on);

    // The text as styled runs (one run when rich text is off). Cached until the text or style
    // changes.
    const std::vector<TextRun>& Runs() const;

protected:
    void OnStyleChanged() override { _runsValid = false; }

private:
    std::string _text;
    float _fontSize = 14.f;
    bool _bold = false;
    TextAlignment _alignment = TextAlignment::MiddleCenter;
    bool _richText = false;
    mutable std::vector<TextRun> _runs;
    mutable bool _runsValid = false;
};

// Draws an outline around the element's graphics.
class UiOutline : public Component {
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    // Layout units of the outline's offset on each axis.
    glm::vec2 Distance() const { return _distance; }
    void SetDistance(glm::vec2 d) { _distance = d; }

private:
    Color _color{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 _distance{1.f, 1.f};
};

}  // namespace engine
