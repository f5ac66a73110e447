#pragma once
// Sound output over OpenAL: mirrors the engine's voices (engine/AudioBackend.h) onto a pool of
// OpenAL sources, with each clip uploaded once as a buffer.
//
// Open() takes the default device; with none (no sound card, no server) it returns nothing and
// logs one line, and the game runs silently. OpenLoopback() mixes on demand into memory instead
// (Render), deterministic and device-free, for tests.
//
// Positions: the engine's axes are left-handed and OpenAL's right-handed, so z is negated on the
// way in. A voice's gain already holds the listener volume; distance fall-off is OpenAL's
// inverse-distance model between the voice's min and max distances. With more voices than
// sources, the newest voice beyond the pool is dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/AudioBackend.h"

namespace platform {

class OpenAlAudio : public engine::AudioBackend {
public:
    static constexpr int kSources = 48;
    static constexpr int kLoopbackRate = 44100;

    static std::unique_ptr<OpenAlAudio> Open();
    // Nothing when the driver lacks the loopback extension.
    static std::unique_ptr<OpenAlAudio> OpenLoopback();
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    void Update(const engine::AudioFrame& frame) override;
    size_t MaxVoices() const override { return kSources; }

    // Holds every playing voice where it is (the window lost focus) and lets them go on again.
    void SetPaused(bool paused);

    const std::string& DeviceName() const { return _deviceName; }
    // Voices playing on a source right now.
    int ActiveVoices() const;
    // Loopback only: mixes `frames` stereo frames (left, right interleaved) at kLoopbackRate.
    std::vector<float> Render(int frames);

private:
    OpenAlAudio();
    struct Al;
    std::unique_ptr<Al> _al;
    std::string _deviceName;
};

}  // namespace platform
