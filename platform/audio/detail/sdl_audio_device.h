// The sound card through SDL2: float32 stereo, its callback renders the voices.
#pragma once

#include <memory>
#include <string>

namespace bw::audio::detail {

class VoiceRenderer;

class SdlAudioDevice {
public:
    // Opens the default output at rate Hz with frames per callback, paused; null and the reason in
    // error when there is no usable device. Any thread may open it.
    static std::unique_ptr<SdlAudioDevice> open(VoiceRenderer& renderer, int rate, int frames,
                                                std::string& error);
    // For a thread that is not SDL's, before it ends: SDL's data for it (its error text) is freed.
    static void threadDone();
    // From now on the device's thread renders the voices.
    void start();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int rate() const { return rate_; }                     // Hz, as opened
    const std::string& driver() const { return driver_; }  // SDL's driver name

private:
    SdlAudioDevice() = default;
    static void callback(void* self, unsigned char* stream, int bytes);

    VoiceRenderer* renderer_ = nullptr;
    unsigned device_ = 0;  // SDL_AudioDeviceID
    int rate_ = 0;         // Hz
    std::string driver_;
};

}  // namespace bw::audio::detail
