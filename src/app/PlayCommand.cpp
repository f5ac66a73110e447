#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/Commands.h"
#include "battle/Manager.h"
#include "campaign/LocationMissionRegistry.h"
#include "content/AppIcon.h"
#include "content/DemoScene.h"
#include "content/MenuScenes.h"
#include "engine/animation/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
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
    if (commandLine.play.location) {
        sim.sim.location = commandLine.play.location;
        std::cout << "battlestrip: " << why << "; running sim at location "
                  << *commandLine.play.location << " instead\n";
        return RunSim(sim);
    }
    sim.sim.level = std::clamp(engine::Preferences::Current().GetInt("LEVEL", 1), 1, kHighestLevel);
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
        game::Manager::FormationLevel = game::GameModel::Level();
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

// Steps the world frame by frame until it quits or the batch's last frame; returns the frames
// played.
int PlayFrames(engine::World& world, Devices& devices, WindowFrames& frames,
               platform::OpenAlAudio* audio, std::optional<platform::ScreenshotScript>& script,
               const PlayOptions& options, bool batch) {
    platform::SdlWindow& window = *devices.window;
    platform::GlRenderer& renderer = *devices.renderer;
    const int frameLimit =
        options.frames.value_or(batch ? std::max(60, script ? script->LastFrame() + 1 : 0) : 0);
    bool overlay = false;
    double smoothedFrame = 1.0 / 60.0;
    auto last = Clock::now();
    int played = 0;
    int swapInterval = batch ? 0 : 1;
    bool swapTaken = true;
    for (int frame = 1; !world.QuitRequested(); ++frame) {
        // The quality settings' vertical sync, and the target frame rate where there is none.
        if (!batch) {
            const int wanted = world.GetSystem<engine::RenderSystem>().Quality().vSyncCount;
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
        // A long stall (a drag of the window, a breakpoint) must not become one giant step.
        const float dt = batch ? 1.f / 60.f : static_cast<float>(std::clamp(real, 0.0, 0.1));

        if (script) {
            script->Feed(frame, world.GetInput(), world.ScreenSize());
        }
        if (world.GetInput().KeyPressedThisFrame(engine::Key::F3)) {
            overlay = !overlay;
        }
        if (overlay) {
            const platform::RenderStats& stats = renderer.Stats();
            char line[96];
            std::snprintf(line, sizeof line, "%.1f ms (%.0f fps), render %.1f ms",
                          smoothedFrame * 1000.0, 1.0 / std::max(smoothedFrame, 1e-6),
                          frames.RenderSeconds() * 1000.0);
            renderer.SetOverlay({line, "units alive " + std::to_string(UnitsAlive(world)),
                                 "draw calls " + std::to_string(stats.drawCalls)});
        } else {
            renderer.SetOverlay({});
        }
        const bool lastFrame = frameLimit > 0 && frame >= frameLimit;
        if (lastFrame && options.screenshot) {
            frames.CaptureNextFrame();
        }
        world.Step(dt);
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
    // Left during a castle battle: the formation battle keeps its level.
    if (game::Manager::FormationLevel) {
        game::GameModel::SetLevel(*game::Manager::FormationLevel);
        game::Manager::FormationLevel.reset();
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
    backend.Attach(world);
    if (options.recordAudio) {
        recorder = StartRecording(world, options, nullptr);
        if (!recorder) {
            return 1;
        }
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
    if (game::Manager::FormationLevel) {
        game::GameModel::SetLevel(*game::Manager::FormationLevel);
        game::Manager::FormationLevel.reset();
    }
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
    world.SetInputSource(devices->window.get());
    world.SetPlatformServices(devices->window.get());
    world.SetRenderBackend(&frames);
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
    if (options.location) {
        ChooseLocation(*options.location);
    }
    if (!world.LoadSceneNow(scene)) {
        return 1;
    }
    const int played = PlayFrames(world, *devices, frames, audio.get(), script, options, batch);
    const bool recorded = FinishRecording(world, recorder.get());
    return FinishRun(world, frames, options, batch, played) == 0 && recorded ? 0 : 1;
}

}  // namespace app
