// WebAudioDevice: the browser build's sound card. The mixer's blocks go into a sample ring that a
// Web Audio script processor drains on the page's own thread (the browser build has no threads).
//
// Browsers keep an audio context suspended until the player touches the page, so the context is
// resumed on the first touch, click or key; until then the ring simply overflows and is skipped
// ahead, and the game's timing never depends on whether sound is heard.
#include <emscripten/emscripten.h>

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sample_ring.h"
#include "engine/audio/sound_card.h"

namespace engine {

namespace {

constexpr int kCallbackFrames = 2048;
// About 100 ms of cushion (the script processor's blocks are larger than SDL's), at most 250 ms.
constexpr size_t kCushion = Mixer::kSampleRate / 10;
constexpr size_t kMaxQueued = Mixer::kSampleRate / 4;

class WebAudioDevice;
WebAudioDevice* playing = nullptr;

// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, snapmireStartWebAudio, (int sampleRate, int frames), {
    const AudioCtx = window.AudioContext || window.webkitAudioContext;
    if (!AudioCtx) return 0;
    let ctx;
    try {
        ctx = new AudioCtx({sampleRate : sampleRate});
    } catch (e) {
        return 0;
    }
    const node = ctx.createScriptProcessor(frames, 0, 1);
    const buffer = Module._malloc(frames * 4);
    node.onaudioprocess = function(event) {
        const out = event.outputBuffer.getChannelData(0);
        Module._snapmireAudioPull(buffer, out.length);
        out.set(HEAPF32.subarray(buffer >> 2, (buffer >> 2) + out.length));
    };
    node.connect(ctx.destination);
    const resume = function() {
        if (ctx.state !== "running") ctx.resume();
    };
    for (const type of ["pointerdown", "touchstart", "touchend", "keydown", "mousedown"])
        window.addEventListener(type, resume, {capture : true, passive : true});
    Module.snapmireAudio = ctx;
    return 1;
});
// clang-format on

class WebAudioDevice : public AudioDevice {
  public:
    WebAudioDevice() : ring_(Mixer::kSampleRate, kCushion, kMaxQueued) {}
    ~WebAudioDevice() override {
        if (playing == this) playing = nullptr;
    }
    const char* name() const override { return "webaudio"; }
    void submit(const float* samples, size_t count) override { ring_.push(samples, count); }
    void pull(float* out, size_t count) { ring_.pop(out, count); }

  private:
    SampleRing ring_;
};

}  // namespace

std::unique_ptr<AudioDevice> openSoundCard(std::string& error) {
    auto device = std::make_unique<WebAudioDevice>();
    if (!snapmireStartWebAudio(Mixer::kSampleRate, kCallbackFrames)) {
        error = "this browser has no Web Audio";
        return nullptr;
    }
    playing = device.get();
    return device;
}

}  // namespace engine

// Called by the script processor for each block it plays: silence when no device is open.
extern "C" EMSCRIPTEN_KEEPALIVE void snapmireAudioPull(float* out, int count) {
    if (engine::playing) {
        engine::playing->pull(out, size_t(count));
    } else {
        for (int i = 0; i < count; ++i)
            out[i] = 0.f;
    }
}
