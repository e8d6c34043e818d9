#include "platform/audio/detail/sdl_audio_device.h"

#include "platform/audio/detail/voice_renderer.h"
#include "platform/sdl/sdl.h"

namespace bw::audio::detail {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(VoiceRenderer& renderer, int rate, int frames,
                                                     std::string& error) {
    if (!sdl::load(&error)) return nullptr;
    {
        std::lock_guard lock(sdl::subsystemLock());
        if (sdl::api().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = sdl::api().SDL_GetError();
            return nullptr;
        }
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    dev->renderer_ = &renderer;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(frames);
    want.callback = &SdlAudioDevice::callback;
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts if the card wants another one, so the callback always
    // sees float32 stereo at the requested rate.
    SDL_AudioDeviceID id = sdl::api().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = sdl::api().SDL_GetError();
        // With SDL's ALSA driver this waits for its device watcher's nap (a tenth of a second).
        std::lock_guard lock(sdl::subsystemLock());
        sdl::api().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->device_ = id;
    dev->rate_ = have.freq;
    const char* driver = sdl::api().SDL_GetCurrentAudioDriver();
    dev->driver_ = driver ? driver : "";
    return dev;
}

void SdlAudioDevice::threadDone() {
    if (const sdl::Api* api = sdl::loaded()) api->SDL_TLSCleanup();
}

void SdlAudioDevice::start() { sdl::api().SDL_PauseAudioDevice(device_, 0); }

SdlAudioDevice::~SdlAudioDevice() {
    if (device_ != 0) {
        // Waits for a running callback to return.
        sdl::api().SDL_CloseAudioDevice(device_);
        std::lock_guard lock(sdl::subsystemLock());
        sdl::api().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    dev->renderer_->render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

}  // namespace bw::audio::detail
