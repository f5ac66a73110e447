#pragma once
// AudioRecorder: hears the game through OpenAL's loopback device and writes what it mixed into a
// WAV file (stereo, 16-bit, OpenAlAudio::kLoopbackRate), frame by frame in game time: after each
// update it mixes exactly the frame's seconds of sound, so a sound started on frame n begins in the
// file at the sum of the frames before it. It needs no sound card, so it works headless.
//
// It can pass the same frames on to another backend (the speakers), so a player hears what is
// being recorded.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/sound/AudioBackend.h"
#include "engine/sound/WavFile.h"

namespace platform {

class OpenAlAudio;

class AudioRecorder : public engine::AudioBackend {
public:
    // Nothing (and `error` says why) when OpenAL has no loopback device or the file cannot be made.
    static std::unique_ptr<AudioRecorder> Open(const std::filesystem::path& path,
                                               std::string* error = nullptr);
    ~AudioRecorder() override;

    void SetAlsoTo(engine::AudioBackend* backend) { _alsoTo = backend; }
    void Update(const engine::AudioFrame& frame) override;
    // Its mixer's sources, which are as many as the speakers'.
    size_t MaxVoices() const override;
    // Finishes the file; false (and `error`) when writing failed.
    bool Close(std::string* error = nullptr);

    double SecondsWritten() const;

private:
    AudioRecorder();
    std::unique_ptr<OpenAlAudio> _mixer;
    engine::WavWriter _file;
    engine::AudioBackend* _alsoTo = nullptr;
    double _owed = 0.0;  // mixed frames due but not yet whole
};

}  // namespace platform
