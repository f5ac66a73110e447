#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/Commands.h"
#include "app/Replay.h"
#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/AppIcon.h"
#include "content/DemoScene.h"
#include "content/MenuScenes.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderers.h"
#include "engine/sound/SoundSystem.h"
#include "model/GameModel.h"
#include "platform/AudioRecorder.h"
#include "platform/GlRenderer.h"
#include "platform/HeadlessBackend.h"
#include "platform/OpenAlAudio.h"
#include "platform/ScreenshotScript.h"
#include "platform/SdlWindow.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Draws through the renderer, keeps the last image when asked, then shows the frame.
class WindowFrames : public engine::RenderBackend {
public:
    WindowFrames(platform::SdlWindow& window, platform::GlRenderer& renderer)
        : _window(window), _renderer(renderer) {}

    void Render(engine::World& world) override {
        const auto start = Clock::now();
        _renderer.Render(world);
        if (_captureNext) {
            _captured = _renderer.ReadFrame();
            _captureNext = false;
        }
        _window.Swap();
        _renderSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    }

    int MaxMultisamples() const override { return _renderer.MaxMultisamples(); }
    bool SmoothsEdges() const override { return _renderer.SmoothsEdges(); }
    int DefaultAntiAliasing() const override { return _renderer.DefaultAntiAliasing(); }

    void CaptureNextFrame() { _captureNext = true; }
    const platform::Image& Captured() const { return _captured; }
    double RenderSeconds() const { return _renderSeconds; }

private:
    platform::SdlWindow& _window;
    platform::GlRenderer& _renderer;
    bool _captureNext = false;
    platform::Image _captured;
    double _renderSeconds = 0.0;
};

// Figures anywhere in the scene, seen or not, whose clip is not a death.
int UnitsAlive(engine::World& world) {
    int alive = 0;
    for (const engine::StickFigureRenderer* figure :
         world.GetSystem<engine::RenderSystem>().Figures()) {
        if (!figure->IsActiveAndEnabled()) {
            continue;
        }
        const auto clip = engine::ClipLibrary::Find(figure->PoseName());
        alive += clip && clip->Kind() == engine::PoseKind::Death ? 0 : 1;
    }
    return alive;
}

std::string FirstScene(const PlayOptions& options) {
    if (options.scene) {
        return *options.scene;
    }
    // A chosen campaign location is a castle battle, played in the Game scene.
    if (options.location) {
        return "Game";
    }
    const std::string first = content::FirstSceneName();
    return engine::FindScene(first) ? first : content::kDemoScene;
}

// `why` completes "battlestrip: ...; running sim at level N instead".
int RunSimInstead(const CommandLine& commandLine, const std::string& why) {
    CommandLine sim = commandLine;
    sim.command = "sim";
    sim.play = {};
    sim.sim.background = commandLine.play.background;
    if (commandLine.play.location) {
        sim.sim.location = commandLine.play.location;
        std::cout << "battlestrip: " << why << "; running sim at location "
                  << *commandLine.play.location << " instead\n";
        return RunSim(sim);
    }
    // The stored level may hold the campaign's zone just now; the formation level is asked for.
    sim.sim.level = std::clamp(game::GameModel::FormationLevel(), 1, kHighestLevel);
    std::cout << "battlestrip: " << why << "; running sim at level " << *sim.sim.level
              << " instead\n";
    return RunSim(sim);
}

// Refused before the run rather than after it: the picture would have nowhere to go.
bool ScreenshotFolderExists(const PlayOptions& options) {
    if (!options.screenshot || !options.screenshot->has_parent_path()) {
        return true;
    }
    std::error_code ec;
    if (std::filesystem::is_directory(options.screenshot->parent_path(), ec)) {
        return true;
    }
    std::cerr << "battlestrip: screenshot: the folder "
              << options.screenshot->parent_path().string() << " does not exist\n";
    return false;
}

// The sound goes into a regular file in a folder that exists, never into a device or a pipe.
bool RecordingPlaceIsFine(const PlayOptions& options) {
    if (!options.recordAudio) {
        return true;
    }
    const std::filesystem::path& file = *options.recordAudio;
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "battlestrip: record-audio: the folder " << folder.string()
                  << " does not exist\n";
        return false;
    }
    const auto status = std::filesystem::symlink_status(file, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        std::cerr << "battlestrip: record-audio: " << file.string()
                  << " exists and is not a regular file\n";
        return false;
    }
    return true;
}

// The recorder that takes the world's sound (and hands it on to the speakers, when there are
// some); nothing, with one line on the terminal, when it cannot record.
std::unique_ptr<platform::AudioRecorder> StartRecording(engine::World& world,
                                                        const PlayOptions& options,
                                                        engine::AudioBackend* speakers) {
    std::string error;
    auto recorder = platform::AudioRecorder::Open(*options.recordAudio, &error);
    if (!recorder) {
        std::cerr << "battlestrip: record-audio: " << error << '\n';
        return nullptr;
    }
    recorder->SetAlsoTo(speakers);
    world.GetSystem<engine::SoundSystem>().SetBackend(recorder.get());
    return recorder;
}

bool FinishRecording(engine::World& world, platform::AudioRecorder* recorder) {
    if (!recorder) {
        return true;
    }
    world.GetSystem<engine::SoundSystem>().SetBackend(nullptr);
    std::string error;
    if (!recorder->Close(&error)) {
        std::cerr << "battlestrip: record-audio: " << error << '\n';
        return false;
    }
    engine::Log("Recorded " + std::to_string(recorder->SecondsWritten()) + " s of sound");
    return true;
}

// False (with one line on the terminal) when the script cannot be read.
bool LoadScript(const PlayOptions& options, std::optional<platform::ScreenshotScript>& script) {
    if (!options.script) {
        return true;
    }
    auto loaded = platform::ScreenshotScript::Load(options.script->string());
    if (auto* error = std::get_if<std::string>(&loaded)) {
        std::cerr << "battlestrip: " << *error << '\n';
        return false;
    }
    script = std::move(std::get<platform::ScreenshotScript>(loaded));
    return true;
}

bool SceneExists(const std::string& scene) {
    if (engine::FindScene(scene)) {
        return true;
    }
    std::string known;
    for (const std::string& name : engine::SceneNames()) {
        known += (known.empty() ? "" : ", ") + name;
    }
    std::cerr << "battlestrip: there is no scene '" << scene << "' (scenes: " << known << ")\n";
    return false;
}

// As the campaign map starts a mission: the location, its index and the zone as level.
void ChooseLocation(const std::string& stem) {
    int zone = 0;
    int index = 0;
    if (const game::LocationInfo* l =
            game::LocationMissionRegistry::FindLocation(stem, &zone, &index)) {
        game::GameModel::LocationInfo = *l;
        game::GameModel::CurrentLocationIndex = index;
        game::GameModel::EnterCampaign();
        game::GameModel::SetLevel(zone);
    }
}

// The window, its renderer and the sound device of one run.
struct Devices {
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<platform::GlRenderer> renderer;
};

// Opens the window and the renderer. Without them an interactive run falls back on `sim`
// (`fallback` receives why); a batch run, which exists to render, fails.
std::optional<Devices> OpenDevices(const PlayOptions& options, bool batch,
                                   std::optional<std::string>& fallback) {
    platform::WindowOptions windowOptions;
    if (options.window) {
        windowOptions.size = {options.window->width, options.window->height};
    }
    windowOptions.fullscreen = options.fullscreen;
    windowOptions.vsync = !batch;
    windowOptions.waylandAppId = BATTLESTRIP_APP_ID;
    std::string error;
    Devices devices;
    devices.window = platform::SdlWindow::Open(windowOptions, &error);
    if (devices.window) {
        const content::IconPixels icon = content::DrawAppIcon(128);
        devices.window->SetIcon(icon.size, icon.size, icon.rgba);
    }
    if (!batch && (!devices.window || !devices.window->HasDisplay())) {
        fallback = devices.window ? "no display available" : "cannot open a window (" + error + ")";
        return std::nullopt;
    }
    if (!devices.window) {
        std::cerr << "battlestrip: cannot render: " << error << '\n';
        return std::nullopt;
    }
    devices.renderer = platform::GlRenderer::Create(&error);
    if (!devices.renderer && !batch) {
        fallback = "cannot render (" + error + ")";
        return std::nullopt;
    }
    if (!devices.renderer) {
        std::cerr << "battlestrip: cannot render: " << error << '\n';
        return std::nullopt;
    }
    engine::Log("Rendering with " + devices.window->GlRendererName() + " (" +
                devices.window->VideoDriver() + ")");
    return devices;
}

// The simulation's step: the window runs the battle in whole steps of this length, however fast
// frames are shown, so a battle depends only on its seed, its start and the player's inputs.
constexpr float kStep = 1.f / 60.f;
// A long stall (a drag of the window, a breakpoint) is not caught up with a burst of steps.
constexpr int kMostStepsPerFrame = 8;

// Steps the world until it quits or the batch's last frame; returns the frames shown. A batch run
// steps once per frame; an interactive one runs as many whole steps as the real time since the
// last frame covers and draws the objects part of the way into the next step.
int PlayFrames(engine::World& world, Devices& devices, WindowFrames& frames,
               platform::OpenAlAudio* audio, std::optional<platform::ScreenshotScript>& script,
               const PlayOptions& options, bool batch, ReplayRecorder* recorder) {
    platform::SdlWindow& window = *devices.window;
    platform::GlRenderer& renderer = *devices.renderer;
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    const int frameLimit =
        options.frames.value_or(batch ? std::max(60, script ? script->LastFrame() + 1 : 0) : 0);
    bool overlay = false;
    double smoothedFrame = 1.0 / 60.0;
    double smoothedSim = 0.0;
    auto last = Clock::now();
    double behind = 0.0;  // real time not yet covered by a step
    int played = 0;
    int swapInterval = batch ? 0 : 1;
    bool swapTaken = true;
    for (int frame = 1; !world.QuitRequested(); ++frame) {
        // The quality settings' vertical sync, and the target frame rate where there is none.
        if (!batch) {
            const int wanted = render.Quality().vSyncCount;
            if (wanted != swapInterval) {
                swapInterval = wanted;
                swapTaken = window.SetSwapInterval(wanted);
            }
            const int fps = world.TargetFrameRate();
            if ((swapInterval == 0 || !swapTaken) && fps > 0) {
                std::this_thread::sleep_until(last + std::chrono::microseconds(1000000 / fps));
            }
        }
        const auto now = Clock::now();
        const double real = std::chrono::duration<double>(now - last).count();
        last = now;
        smoothedFrame += (real - smoothedFrame) * 0.1;

        if (script) {
            script->Feed(frame, world.GetInput(), world.ScreenSize());
        }
        const bool lastFrame = frameLimit > 0 && frame >= frameLimit;
        if (lastFrame && options.screenshot) {
            frames.CaptureNextFrame();
        }
        int steps = 1;
        if (!batch) {
            behind += std::clamp(real, 0.0, 0.25);
            steps = static_cast<int>(behind / kStep);
            if (steps > kMostStepsPerFrame) {
                steps = kMostStepsPerFrame;
                behind = 0.0;
            } else {
                behind -= steps * static_cast<double>(kStep);
            }
        }
        const auto simStart = Clock::now();
        for (int i = 0; i < steps && !world.QuitRequested(); ++i) {
            if (!batch) {
                render.CapturePrevious();
            }
            world.Advance(kStep);
            if (recorder) {
                recorder->AfterStep();
            }
            if (i == 0 && world.GetInput().KeyPressedThisFrame(engine::Key::F3)) {
                overlay = !overlay;
            }
            // Input that arrives between steps belongs to the next one.
            if (i + 1 < steps) {
                world.PollInput();
            }
        }
        smoothedSim +=
            (std::chrono::duration<double>(Clock::now() - simStart).count() - smoothedSim) * 0.1;
        if (overlay) {
            const platform::RenderStats& stats = renderer.Stats();
            char line[128];
            std::snprintf(line, sizeof line,
                          "%.1f ms (%.0f fps), simulation %.2f ms, render %.1f ms",
                          smoothedFrame * 1000.0, 1.0 / std::max(smoothedFrame, 1e-6),
                          smoothedSim * 1000.0, frames.RenderSeconds() * 1000.0);
            renderer.SetOverlay({line, "units alive " + std::to_string(UnitsAlive(world)),
                                 "draw calls " + std::to_string(stats.drawCalls)});
        } else {
            renderer.SetOverlay({});
        }
        render.SetInterpolation(batch ? 1.f : static_cast<float>(behind / kStep));
        world.Present();
        played = frame;
        if (lastFrame) {
            break;
        }
        // Paused while the window has no focus: nothing steps, nothing sounds.
        if (!batch && !window.Focused()) {
            if (audio) {
                audio->SetPaused(true);
            }
            window.WaitForFocus(world.GetInput());
            if (audio) {
                audio->SetPaused(false);
            }
            last = Clock::now();
        }
    }
    return played;
}

// The batch result line, the formation level given back, and the screenshot written.
int FinishRun(engine::World& world, WindowFrames& frames, const PlayOptions& options, bool batch,
              int played) {
    if (batch) {
        // The batch run's result, for whoever started it: on the terminal, not only in the log.
        const std::string result = "Played " + std::to_string(played) + " frames";
        engine::Log(result);
        std::cout << result << '\n';
    }
    if (options.screenshot) {
        // The game quit before the last frame: the screenshot shows where it stopped.
        if (frames.Captured().Empty()) {
            frames.CaptureNextFrame();
            frames.Render(world);
        }
        std::string error;
        if (!platform::WritePng(frames.Captured(), *options.screenshot, &error)) {
            std::cerr << "battlestrip: screenshot: " << error << '\n';
            return 1;
        }
    }
    return 0;
}

// No window, no renderer, no speakers: the frames stepped at 1/60 s, the script's input fed in,
// the sound recorded when asked. Where there is no display this is how a recording runs.
int PlayHeadless(const CommandLine& commandLine, const std::string& scene,
                 std::optional<platform::ScreenshotScript>& script) {
    const PlayOptions& options = commandLine.play;
    platform::HeadlessBackend backend;
    // Before the world, which holds a pointer to it.
    std::unique_ptr<platform::AudioRecorder> recorder;
    engine::World world;
    world.MakeCurrent();
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    }
    backend.Attach(world);
    if (options.recordAudio) {
        recorder = StartRecording(world, options, nullptr);
        if (!recorder) {
            return 1;
        }
    }
    if (options.background) {
        game::GameModel::BackgroundType = *options.background;
    }
    if (options.location) {
        ChooseLocation(*options.location);
    }
    if (!world.LoadSceneNow(scene)) {
        return 1;
    }
    const int frameLimit = options.frames.value_or(kHeadlessFrames);
    int played = 0;
    for (int frame = 1; frame <= frameLimit && !world.QuitRequested(); ++frame) {
        if (script) {
            script->Feed(frame, world.GetInput(), world.ScreenSize());
        }
        world.Step(1.f / 60.f);
        played = frame;
    }
    const std::string result = "Played " + std::to_string(played) + " frames";
    engine::Log(result);
    std::cout << result << '\n';
    return FinishRecording(world, recorder.get()) ? 0 : 1;
}

}  // namespace

int RunPlay(const CommandLine& commandLine) {
    const PlayOptions& options = commandLine.play;
    // A batch run renders a fixed number of frames with a fixed frame time, then exits.
    const bool batch = options.frames.has_value() || options.screenshot.has_value();

    std::optional<platform::ScreenshotScript> script;
    if (!ScreenshotFolderExists(options) || !RecordingPlaceIsFine(options) ||
        !LoadScript(options, script)) {
        return 1;
    }
    content::RegisterDemoScene();
    const std::string scene = FirstScene(options);
    if (!SceneExists(scene)) {
        return 1;
    }
    if (options.headless) {
        return PlayHeadless(commandLine, scene, script);
    }
    std::optional<std::string> fallback;
    std::optional<Devices> devices = OpenDevices(options, batch, fallback);
    if (!devices) {
        // A recording needs no screen: it goes on without one rather than turning into a sim.
        if (fallback && options.recordAudio) {
            std::cout << "battlestrip: " << *fallback << "; recording headless instead\n";
            return PlayHeadless(commandLine, scene, script);
        }
        return fallback ? RunSimInstead(commandLine, *fallback) : 1;
    }

    // Silent (and one log line) where there is no sound device. Declared before the world, which
    // holds a pointer to it.
    auto audio = platform::OpenAlAudio::Open();
    std::unique_ptr<platform::AudioRecorder> recorder;
    WindowFrames frames(*devices->window, *devices->renderer);
    engine::World world;
    world.MakeCurrent();
    if (options.seed) {
        engine::Random::Seed(*options.seed);
    }
    world.SetInputSource(devices->window.get());
    world.SetPlatformServices(devices->window.get());
    world.SetRenderBackend(&frames);
    // Until the settings apply a stored choice.
    world.GetSystem<engine::RenderSystem>().Quality().antiAliasing = frames.DefaultAntiAliasing();
    world.SetScreenSize(devices->window->ScreenSize());
    if (audio) {
        world.GetSystem<engine::SoundSystem>().SetBackend(audio.get());
    }
    if (options.recordAudio) {
        recorder = StartRecording(world, options, audio.get());
        if (!recorder) {
            return 1;
        }
    }
    if (options.background) {
        game::GameModel::BackgroundType = *options.background;
    }
    if (options.location) {
        ChooseLocation(*options.location);
    }
    // Every battle played in the window is kept as a replay; batch runs (scripts, screenshots)
    // keep their fixed seed and record nothing.
    std::optional<ReplayRecorder> replays;
    if (!batch) {
        const uint64_t seed = options.seed.value_or(
            static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
        replays.emplace(world, commandLine.dataDir.value_or(engine::DefaultDataDir()), seed);
    }
    if (!world.LoadSceneNow(scene)) {
        return 1;
    }
    const int played = PlayFrames(world, *devices, frames, audio.get(), script, options, batch,
                                  replays ? &*replays : nullptr);
    if (replays) {
        replays->Finish();
    }
    const bool recorded = FinishRecording(world, recorder.get());
    return FinishRun(world, frames, options, batch, played) == 0 && recorded ? 0 : 1;
}

namespace {

constexpr float kSlowest = 0.25f;
constexpr float kFastest = 8.f;

// A camera of the viewer's own over the replayed battle: it moves only the picture. The battle's
// camera is put back after each frame is drawn, so the replay stays the battle it was.
class ViewerCamera {
public:
    void Update(const engine::Input& in, float dt) {
        const float speed = (in.KeyHeld(engine::Key::LeftShift) ? 60.f : 20.f) * dt;
        const glm::vec3 forward{std::sin(glm::radians(_yaw)), 0.f, std::cos(glm::radians(_yaw))};
        const glm::vec3 right{forward.z, 0.f, -forward.x};
        const auto held = [&in](engine::Key a, engine::Key b) {
            return in.KeyHeld(a) || in.KeyHeld(b);
        };
        if (held(engine::Key::W, engine::Key::Up)) {
            _offset += forward * speed;
        }
        if (held(engine::Key::S, engine::Key::Down)) {
            _offset -= forward * speed;
        }
        if (held(engine::Key::D, engine::Key::Right)) {
            _offset += right * speed;
        }
        if (held(engine::Key::A, engine::Key::Left)) {
            _offset -= right * speed;
        }
        if (held(engine::Key::E, engine::Key::PageUp)) {
            _offset.y += speed;
        }
        if (held(engine::Key::Q, engine::Key::PageDown)) {
            _offset.y -= speed;
        }
        _offset += forward * (in.Scroll() * 3.f);
        if (in.PrimaryHeld() && !in.PrimaryPressedThisFrame()) {
            _yaw += in.PointerDelta().x * 0.2f;
            _pitch = std::clamp(_pitch - in.PointerDelta().y * 0.2f, -80.f, 80.f);
        }
        if (in.KeyPressedThisFrame(engine::Key::Home)) {
            *this = ViewerCamera();
        }
    }
    bool Moved() const { return _offset != glm::vec3(0.f) || _yaw != 0.f || _pitch != 0.f; }
    glm::vec3 Offset() const { return _offset; }
    glm::quat Turn() const {
        return glm::angleAxis(glm::radians(_yaw), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(_pitch), glm::vec3(1, 0, 0));
    }

private:
    glm::vec3 _offset{0.f};
    float _yaw = 0.f;
    float _pitch = 0.f;
};

// The replay in the window: Space pauses, + and - (or ] and [) halve and double the speed between
// 0.25× and 8×, WASD / arrows / Q E and a drag move the viewer's camera, Home puts it back,
// Escape leaves.
int WatchReplay(const Replay& replay, const CommandLine& commandLine) {
    PlayOptions options;
    options.window = WindowSize{replay.screen.x, replay.screen.y};
    std::optional<std::string> fallback;
    std::optional<Devices> devices = OpenDevices(options, false, fallback);
    if (!devices) {
        std::cerr << "battlestrip: cannot show the replay: " << fallback.value_or("no window")
                  << "; 'replay FILE --check' fights it headless\n";
        return 1;
    }
    (void)commandLine;
    WindowFrames frames(*devices->window, *devices->renderer);
    ReplaySession session(replay);
    engine::World& world = session.World();
    world.SetRenderBackend(&frames);
    engine::RenderSystem& render = world.GetSystem<engine::RenderSystem>();
    render.Quality().antiAliasing = frames.DefaultAntiAliasing();
    engine::Input controls;
    ViewerCamera viewer;
    float speed = 1.f;
    bool paused = false;
    double behind = 0.0;
    auto last = Clock::now();
    platform::SdlWindow& window = *devices->window;
    while (!window.CloseRequested()) {
        window.Poll(controls);
        controls.BeginFrame();
        if (controls.KeyPressedThisFrame(engine::Key::Escape)) {
            break;
        }
        if (controls.KeyPressedThisFrame(engine::Key::Space)) {
            paused = !paused;
        }
        if (controls.KeyPressedThisFrame(engine::Key::Plus)) {
            speed = std::min(kFastest, speed * 2.f);
        }
        if (controls.KeyPressedThisFrame(engine::Key::Minus)) {
            speed = std::max(kSlowest, speed / 2.f);
        }
        const auto now = Clock::now();
        const double real =
            std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, 0.25);
        last = now;
        viewer.Update(controls, static_cast<float>(real));
        if (!paused && !session.Done()) {
            behind += real * speed;
            int steps = 0;
            const int most = static_cast<int>(kFastest) * 8;
            while (behind >= replay.step && steps < most && !session.Done()) {
                render.CapturePrevious();
                session.Step();
                behind -= replay.step;
                ++steps;
            }
            if (steps == most) {
                behind = 0.0;
            }
        }
        render.SetInterpolation(paused || session.Done()
                                    ? 1.f
                                    : static_cast<float>(std::min(1.0, behind / replay.step)));
        char line[96];
        std::snprintf(line, sizeof line, "replay %s  %.2gx  step %llu of %llu",
                      paused ? "paused" : (session.Done() ? "ended" : "playing"), speed,
                      static_cast<unsigned long long>(session.StepsRun()),
                      static_cast<unsigned long long>(replay.end.steps));
        devices->renderer->SetOverlay({line, "Space pause, + - speed, WASD / drag camera, Esc"});
        // The viewer's camera for this picture only.
        engine::Camera* cam = engine::Camera::Main(world);
        std::optional<std::pair<glm::vec3, glm::quat>> kept;
        if (cam && viewer.Moved()) {
            engine::Transform& t = cam->GetTransform();
            kept.emplace(t.LocalPosition(), t.LocalRotation());
            t.SetPosition(t.Position() + viewer.Offset());
            t.SetRotation(viewer.Turn() * t.Rotation());
        }
        frames.Render(world);
        if (kept) {
            cam->GetTransform().SetLocalPosition(kept->first);
            cam->GetTransform().SetLocalRotation(kept->second);
        }
    }
    return 0;
}

}  // namespace

int RunReplay(const CommandLine& commandLine) {
    std::string error;
    std::optional<Replay> replay = LoadReplay(*commandLine.replay.file, &error);
    if (!replay) {
        std::cerr << "battlestrip: replay " << error << '\n';
        return 2;
    }
    if (!commandLine.replay.check) {
        // The battle's own log lines are the recording's, not news: only with --verbose.
        engine::LogSink previous;
        if (!commandLine.verbose) {
            previous = engine::SetLogSink([](std::string_view) {});
        }
        const int status = WatchReplay(*replay, commandLine);
        if (!commandLine.verbose) {
            engine::SetLogSink(std::move(previous));
        }
        return status;
    }
    std::string differs;
    {
        engine::LogSink quiet = engine::SetLogSink([](std::string_view) {});
        differs = CheckReplay(*replay);
        engine::SetLogSink(std::move(quiet));
    }
    if (!differs.empty()) {
        std::cout << "replay differs: " << differs << '\n';
        return 1;
    }
    std::cout << "replay matches: " << replay->end.outcome << " after " << replay->end.steps
              << " steps, " << replay->end.units.size() << " units left\n";
    return 0;
}

}  // namespace app
