/*
 * Opens the SDL window with its OpenGL context and turns SDL's events into engine input. Open does
 * the setup in a fixed order: hints, video start, GL attributes, window, context, then swap
 * interval and size. Afterwards Poll, or WaitForFocus while the game is in the background, passes
 * events to HandleEvent, which updates the focus and close flags and hands device events to the
 * mapper. GL calls and Swap rely on the context that Open made current.
 */
#include "platform/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace platform {

namespace {

using engine::Key;

// By the key's label, so "a" is the key marked A on any layout.
Key KeyFromSdl(SDL_Keycode code) {
    // SDL's codes for letters, digits and F1 to F12 each run without gaps, so the offset from the
    // first carries over: SDLK_c is 2 past SDLK_a and gives Key::A + 2. The Key enum must keep
    // each of these runs in the same order.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
        // SDLK_AC_BACK is the back button on Android and some keyboards; it acts as Escape.
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        // Plus and equals share a key on US layouts, so that key counts as Plus with or without
        // Shift.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return Key::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return Key::Minus;
        default:
            return Key::Unknown;
    }
}

// Side buttons and others give nullopt, and HandleEvent then drops the event.
std::optional<engine::MouseButton> ButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return engine::MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return engine::MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return engine::MouseButton::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Owns the SDL handles and the video subsystem. It may only be created after SDL_InitSubSystem has
// succeeded, because its destructor undoes that call.
struct SdlWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    ~Sdl() {
        // The context goes before its window, and both before the video quits. Either may be null
        // when Open gave up part way.
        if (context) {
            SDL_GL_DeleteContext(context);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string* error) {
    // SDL_GetError is read here, before the half-built window is torn down on return, so the text
    // still belongs to the call that failed.
    const auto fail = [&](const std::string& what) -> std::unique_ptr<SdlWindow> {
        if (error) {
            *error = what + ": " + SDL_GetError();
        }
        return nullptr;
    };
    // An X server with no Wayland compositor: skip the Wayland probe and its warning.
    if (!std::getenv("SDL_VIDEODRIVER") && std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The game reads real fingers itself; no mouse events made up from touches, nor the reverse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // All hints and environment variables come before SDL_InitSubSystem, which picks the video
    // driver.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    // SDL reads these when it opens the window; a value set by the player wins.
    if (!options.x11Class.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.x11Class.c_str(), 0);
    }
    if (!options.waylandAppId.empty()) {
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.waylandAppId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return fail("cannot start the video");
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<SdlWindow> self(new SdlWindow());
    // From here on every early return cleans up through this object's destructor.
    self->_sdl = std::make_unique<Sdl>();
    self->_driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool deviceless = self->_driver == "offscreen" || self->_driver == "dummy";
    // The offscreen or dummy driver counts as a display only when SDL_VIDEODRIVER is set. Driver
    // "offscreen" with the variable unset gives false; "x11" gives true either way.
    self->_hasDisplay = !deviceless || std::getenv("SDL_VIDEODRIVER") != nullptr;

    // Attributes must be set before SDL_CreateWindow, since the window's pixel format is chosen
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    // With high DPI allowed, the drawable can have more pixels than the window has points, which
    // is why UpdateSize reads both sizes.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    self->_sdl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.size.x, options.size.y, flags);
    if (!self->_sdl->window) {
        return fail("cannot open the window");
    }
    self->_sdl->context = SDL_GL_CreateContext(self->_sdl->window);
    if (!self->_sdl->context) {
        return fail("cannot create an OpenGL 3.3 core context");
    }
    // epoxy packs the version as major * 10 + minor, so 3.2 reads as 32 and is refused. The call
    // needs a current context, which SDL_GL_CreateContext has just provided. No SDL call failed
    // here, so the message is written without SDL_GetError.
    if (epoxy_gl_version() < 33) {
        if (error) {
            *error = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version());
        }
        return nullptr;
    }
    // Adaptive vsync where the driver has it, else plain.
    if (options.vsync) {
        // A nonzero result means the driver refused the adaptive mode.
        if (SDL_GL_SetSwapInterval(-1) != 0) {
            SDL_GL_SetSwapInterval(1);
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // Fullscreen or the window manager may have given another size than the one asked for, so the
    // mapper gets the real one before the first event.
    self->UpdateSize();
    return self;
}

// Defined here, where Sdl is a complete type; the unique_ptr could not delete it from the header.
SdlWindow::~SdlWindow() = default;

std::string SdlWindow::GlRendererName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null on failure, and building a string from null is undefined, so "?"
    // takes its place.
    return std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?");
}

void SdlWindow::UpdateSize() {
    int w = 0;
    int h = 0;
    int pw = 0;
    int ph = 0;
    // Window size is in points and drawable size in pixels: 1280x720 points on a 2x display is
    // 2560x1440 pixels.
    SDL_GetWindowSize(_sdl->window, &w, &h);
    SDL_GL_GetDrawableSize(_sdl->window, &pw, &ph);
    _mapper.SetWindowSize({w, h}, {pw, ph});
}

void SdlWindow::Poll(engine::Input& input) {
    SDL_Event event;
    // Empties the queue, so no event already waiting is left for the next frame.
    while (SDL_PollEvent(&event)) {
        HandleEvent(&event, input);
    }
}

void SdlWindow::WaitForFocus(engine::Input& input) {
    SDL_Event event;
    while (!_focused && !_closeRequested) {
        // Sleeps for at most 250 ms at a time; a timeout handles nothing and the flags are checked
        // again.
        if (SDL_WaitEventTimeout(&event, 250)) {
            HandleEvent(&event, input);
        }
    }
}

// The event comes as a void pointer so the header needs no SDL types. It must point to a live
// SDL_Event.
void SdlWindow::HandleEvent(const void* raw, engine::Input& input) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    const auto at = [](int x, int y) {
        return glm::vec2(static_cast<float>(x), static_cast<float>(y));
    };
    switch (e.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                // One resize can send both events. UpdateSize reads the current sizes, so running
                // it twice does no harm.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Minimizing often brings a focus loss as well; the flag lets only the first
                    // of the two clear the input.
                    if (_focused) {
                        _focused = false;
                        _mapper.FocusLost(input);
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    // Also what ends the loop in WaitForFocus.
                    _focused = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events made from touches are dropped here too, or one finger would press both
            // as a mouse and as a finger.
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            if (const auto button = ButtonFromSdl(e.button.button)) {
                _mapper.MouseButton(input, *button, e.type == SDL_MOUSEBUTTONDOWN,
                                    at(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                _mapper.MouseMove(input, at(e.motion.x, e.motion.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // With flipped ("natural") scrolling SDL reports the opposite sign, so -1 is
                // turned back into 1.
                const float y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                            : e.wheel.preciseY;
                _mapper.Wheel(input, y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is skipped, so a held key feeds a single key down.
            if (!e.key.repeat) {
                _mapper.Key(input, KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto action = e.type == SDL_FINGERDOWN ? SdlInputMapper::FingerAction::Down
                                : e.type == SDL_FINGERUP ? SdlInputMapper::FingerAction::Up
                                                         : SdlInputMapper::FingerAction::Move;
            // Finger positions stay in SDL's 0..1 range; the mapper scales them to pixels.
            _mapper.Finger(input, static_cast<int64_t>(e.tfinger.fingerId), action,
                           {e.tfinger.x, e.tfinger.y});
            break;
        }
        default:
            break;
    }
}

void SdlWindow::OpenUrl(std::string_view url) {
    // A string_view need not end in a null character, which SDL's C interface requires.
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        engine::LogWarning("Cannot open " + text + ": " + SDL_GetError());
    }
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(_sdl->window);
}

bool SdlWindow::SetSwapInterval(int interval) {
    // Out-of-range values are pulled in: 9 becomes 4 and -1 becomes 0, so adaptive vsync cannot be
    // chosen through here.
    return SDL_GL_SetSwapInterval(std::clamp(interval, 0, 4)) == 0;
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(_sdl->window, title.c_str());
}

void SdlWindow::SetIcon(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Four bytes per pixel are required exactly, so a 32x32 icon needs 4096. The sign checks come
    // first because a negative width would turn huge in the cast. A mismatch leaves the icon as it
    // was.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        return;
    }
    // The surface only borrows the pixels; SDL copies them into the window's icon.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        engine::LogWarning(std::string("Window icon not set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(_sdl->window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace platform
