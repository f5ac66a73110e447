#include "platform/AudioRecorder.h"

#include <cmath>

#include "platform/OpenAlAudio.h"

namespace platform {

AudioRecorder::AudioRecorder() = default;
AudioRecorder::~AudioRecorder() {
    Close();
}

std::unique_ptr<AudioRecorder> AudioRecorder::Open(const std::filesystem::path& path,
                                                   std::string* error) {
    std::unique_ptr<AudioRecorder> recorder(new AudioRecorder());
    recorder->_mixer = OpenAlAudio::OpenLoopback();
    if (!recorder->_mixer) {
        if (error) {
            *error = "OpenAL offers no loopback device to mix into";
        }
        return nullptr;
    }
    if (!recorder->_file.Open(path, OpenAlAudio::kLoopbackRate, 2, error)) {
        return nullptr;
    }
    return recorder;
}

size_t AudioRecorder::MaxVoices() const {
    return OpenAlAudio::kSources;
}

void AudioRecorder::Update(const engine::AudioFrame& frame) {
    if (_alsoTo) {
        _alsoTo->Update(frame);
    }
    _mixer->Update(frame);
    _owed += static_cast<double>(frame.seconds) * OpenAlAudio::kLoopbackRate;
    const double whole = std::floor(_owed);
    _owed -= whole;
    if (whole >= 1.0) {
        const std::vector<float> mix = _mixer->Render(static_cast<int>(whole));
        _file.Append(mix);
    }
}

bool AudioRecorder::Close(std::string* error) {
    return _file.Close(error);
}

double AudioRecorder::SecondsWritten() const {
    return static_cast<double>(_file.FramesWritten()) / OpenAlAudio::kLoopbackRate;
}

}  // namespace platform
