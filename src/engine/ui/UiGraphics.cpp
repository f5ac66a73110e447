/*
 * Gives each graphic a rectangle to be laid out in and turns label text into styled runs. A
 * label's setters only mark its cached runs stale; the next call to Runs() rebuilds them, through
 * ParseRichText when rich text is on and as a single run otherwise. The parser scans the text
 * once, gathering characters in a pending buffer that it flushes in the current style just before
 * a tag changes that style. A tag it refuses falls through as ordinary characters.
 */
#include "engine/ui/UiGraphics.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A rect already on the object is kept, so anchors and sizes set before the graphic was added
// survive.
void UiGraphic::OnCreate() {
    EnsureUiRect(GetObject());
}

UiRect* UiGraphic::GetUiRect() const {
    return GetObject().GetComponent<UiRect>();
}

void UiImage::SetFillAmount(float f) {
    _fillAmount = std::clamp(f, 0.f, 1.f);
}

// Setting the same text again keeps the cached runs, so a caller may set it each frame for the
// price of a comparison.
void UiText::SetText(std::string text) {
    if (text != _text) {
        _text = std::move(text);
        _runsValid = false;
    }
}

void UiText::SetFontSize(float size) {
    _fontSize = size;
    _runsValid = false;
}

void UiText::SetBold(bool on) {
    _bold = on;
    _runsValid = false;
}

void UiText::SetRichText(bool on) {
    _richText = on;
    _runsValid = false;
}

// The reference points at the cache itself: the first call after a change replaces its contents,
// so copy the runs to keep them across a setter.
const std::vector<TextRun>& UiText::Runs() const {
    if (!_runsValid) {
        TextRun base;
        base.bold = _bold;
        base.color = GetColor();
        base.size = _fontSize;
        if (_richText) {
            _runs = ParseRichText(_text, base);
        } else {
            _runs.clear();
            // An empty label yields no runs at all, the same as the parser gives for empty text.
            if (!_text.empty()) {
                base.text = _text;
                _runs.push_back(std::move(base));
            }
        }
        _runsValid = true;
    }
    return _runs;
}

namespace {

// The size test comes first because std::equal reads as many characters from b as a holds. The
// casts matter because std::tolower is undefined for negative values, which a plain char can hold
// for bytes outside ASCII.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips one matching pair: '20' in quotes becomes 20, while a lone quote or two different ones
// stay and leave the value to be refused by whoever reads it.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Serves one text, since Parse moves its runs out. Bold and italic are depth counters because
// nesting them adds nothing; colours and sizes are stacks, so that a closing tag brings back the
// value around it.
class RichTextParser {
public:
    explicit RichTextParser(const TextRun& base) : _base(base) {}

    std::vector<TextRun> Parse(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            // After a refused tag only the '<' is taken as text and scanning resumes right behind
            // it. In "<<b>x" the first try sees "<b" and fails, then the real b tag is found at
            // the next character.
            if (text[i] == '<') {
                size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos &&
                    ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            _pending += text[i];
            ++i;
        }
        // Text behind the last tag is still pending here, and takes the style of whatever tags
        // were left open.
        Flush();
        return std::move(_runs);
    }

private:
    // Tags can add bold or italic to the base style but not remove it, as closing tags lower only
    // the counters kept here.
    TextRun Style() const {
        TextRun r;
        r.bold = _base.bold || _bold > 0;
        r.italic = _base.italic || _italic > 0;
        r.color = _colors.empty() ? _base.color : _colors.back();
        r.size = _sizes.empty() ? _base.size : _sizes.back();
        return r;
    }

    // Has to run before the style state changes, because the pending text belongs to the old
    // style. Comparing with the last run merges text split by tags without effect: "a<b></b>b"
    // ends as the one run "ab".
    void Flush() {
        if (_pending.empty()) {
            return;
        }
        TextRun r = Style();
        if (!_runs.empty()) {
            TextRun& last = _runs.back();
            if (last.bold == r.bold && last.italic == r.italic && last.color == r.color &&
                last.size == r.size) {
                last.text += _pending;
                _pending.clear();
                return;
            }
        }
        r.text = std::move(_pending);
        // A moved-from string is valid but its content is unspecified, so it is emptied
        // explicitly.
        _pending.clear();
        _runs.push_back(std::move(r));
    }

    // Applies a known, well-formed tag; false leaves it in the text.
    bool ApplyTag(std::string_view tag) {
        // Each branch below checks the tag fully before it flushes or changes state, so a refused
        // tag leaves the parser as it was.
        if (EqualsNoCase(tag, "b") || EqualsNoCase(tag, "i")) {
            Flush();
            ++(EqualsNoCase(tag, "b") ? _bold : _italic);
            return true;
        }
        if (EqualsNoCase(tag, "/b") || EqualsNoCase(tag, "/i")) {
            int& depth = EqualsNoCase(tag, "/b") ? _bold : _italic;
            if (depth == 0) {
                return false;
            }
            Flush();
            --depth;
            return true;
        }
        // Colour and size close independently, so overlapping tags work: in
        // <color=#FF0000><size=20>a</color>b</size>, b loses the colour but keeps size 20.
        if (EqualsNoCase(tag, "/color") || EqualsNoCase(tag, "/size")) {
            bool color = EqualsNoCase(tag, "/color");
            if (color ? _colors.empty() : _sizes.empty()) {
                return false;
            }
            Flush();
            if (color) {
                _colors.pop_back();
            } else {
                _sizes.pop_back();
            }
            return true;
        }
        size_t eq = tag.find('=');
        if (eq == std::string_view::npos) {
            return false;
        }
        std::string_view name = tag.substr(0, eq);
        std::string_view value = Unquote(tag.substr(eq + 1));
        if (EqualsNoCase(name, "color")) {
            auto c = ParseColor(value);
            if (!c) {
                return false;
            }
            Flush();
            _colors.push_back(*c);
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            float size = 0.f;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
            // The number must use up the whole value, so "12px" is refused. Writing the test as
            // !(size > 0) turns away NaN along with zero and negatives.
            if (ec != std::errc() || end != value.data() + value.size() || !(size > 0.f)) {
                return false;
            }
            Flush();
            _sizes.push_back(size);
            return true;
        }
        return false;
    }

    const TextRun& _base;
    std::vector<TextRun> _runs;
    std::string _pending;
    int _bold = 0;
    int _italic = 0;
    std::vector<Color> _colors;
    std::vector<float> _sizes;
};

}  // namespace

// Only the style of base is used; its text is ignored.
std::vector<TextRun> ParseRichText(std::string_view text, const TextRun& base) {
    return RichTextParser(base).Parse(text);
}

}  // namespace engine
