/*
 * Connects the mixer to SDL's audio thread: submit() pushes on the caller's thread, and callback()
 * pops whenever the card wants more. The ring between them is the only state both touch while
 * playing.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_card.h"

namespace engine {

namespace {
constexpr int kCallbackFrames = 1024;
// About 60 ms of cushion against frame jitter, at most about 200 ms queued.
constexpr size_t kCushion = Mixer::kSampleRate * 6 / 100;
// At 44100 Hz this is 8820 samples, against a cushion of 2646.
constexpr size_t kMaxQueued = Mixer::kSampleRate / 5;
}  // namespace

SdlAudioDevice::SdlAudioDevice() : ring_(Mixer::kSampleRate, kCushion, kMaxQueued) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(std::string& error) {
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice());
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("cannot start SDL audio: ") + SDL_GetError();
            return nullptr;
        }
        // Remembered so the destructor shuts down only a subsystem that was started here.
        dev->ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kCallbackFrames;
    want.callback = &SdlAudioDevice::callback;
    // The callback keeps this raw pointer; it stays valid because moving the unique_ptr does not
    // move the device object.
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No format changes allowed: SDL converts to whatever the card wants.
    dev->deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev->deviceId_ == 0) {
        error = std::string("cannot open the audio output: ") + SDL_GetError();
        return nullptr;  // the destructor releases the subsystem
    }
    // SDL opens devices paused, so the callback starts running only from here.
    SDL_PauseAudioDevice(dev->deviceId_, 0);
    return dev;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first: it ends the callbacks before ring_ is destroyed.
    if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::submit(const float* samples, size_t count) {
    // Samples that do not fit are dropped, so the mixing thread never waits for the card.
    ring_.push(samples, count);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
    auto* dev = static_cast<SdlAudioDevice*>(self);
    dev->ring_.pop(reinterpret_cast<float*>(stream), size_t(bytes) / sizeof(float));
}

std::unique_ptr<AudioDevice> openSoundCard(std::string& error) {
    return SdlAudioDevice::open(error);
}

}  // namespace engine
