#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <SDL.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_operations.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sample_ring.h"
#include "engine/audio/sdl_audio_device.h"
#include "engine/audio/silent_audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/operation_registry.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60.f;

// A constant tone of `seconds` at `level`, easy to recognise in the output.
ClipRef constantClip(double seconds, float level = 0.5f, int rate = Mixer::kSampleRate) {
    return std::make_shared<AudioClip>("test", rate, std::vector<float>(size_t(seconds * rate), level));
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProcessState();
        engine_ = std::make_unique<Engine>();
        engine_->addSystem(&mixer_);
    }
    void TearDown() override {
        engine_.reset();
        resetProcessState();
    }
    AudioSource& makeSource(ClipRef clip, bool playOnAwake = false) {
        auto& o = engine_->world().create("Speaker");
        auto& s = o.add<AudioSource>();
        s.playOnAwake = playOnAwake;
        s.setClip(std::move(clip));
        return s;
    }
    void frame() { engine_->frame(kDt); }

    Mixer mixer_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(AudioTest, PausedListenerSilencesEverythingAndResumesInPlace) {
    AudioSource& s = makeSource(constantClip(1.0));
    AudioListener::setPause(true);
    s.play();
    for (int i = 0; i < 10; ++i) {
        frame();
        ASSERT_FALSE(mixer_.lastBlock().empty());
        EXPECT_EQ(mixer_.lastBlockPeak(), 0.f) << "frame " << i;
    }
    // Paused sources keep their place: still playing, not advanced.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);

    AudioListener::setPause(false);
    frame();
    EXPECT_FLOAT_EQ(mixer_.lastBlockPeak(), 0.5f);
    EXPECT_NEAR(s.time(), kDt, 1.0 / Mixer::kSampleRate);
    auto& dev = static_cast<SilentAudioDevice&>(mixer_.device());
    EXPECT_FLOAT_EQ(dev.peak(), 0.5f);
}

TEST_F(AudioTest, VolumesMultiplyAndOutputIsClamped) {
    struct Case {
        float source, listener, level;
        int voices;
        float expected;
    };
    const Case cases[] = {
        {1.f, 1.f, 0.5f, 1, 0.5f},     {0.5f, 1.f, 0.5f, 1, 0.25f},
        {1.f, 0.25f, 0.5f, 1, 0.125f}, {2.f, 1.f, 0.5f, 1, 0.5f},  // source volume clamps to 1
        {1.f, 1.f, 0.5f, 3, 1.f},                                  // three voices sum past 1 and are clipped
        {1.f, 0.f, 0.5f, 2, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.listener << " " << c.voices);
        std::vector<AudioSource*> sources;
        for (int v = 0; v < c.voices; ++v) {
            sources.push_back(&makeSource(constantClip(1.0, c.level)));
            sources.back()->volume = c.source;
            sources.back()->play();
        }
        AudioListener::setVolume(c.listener);
        frame();
        EXPECT_FLOAT_EQ(mixer_.lastBlockPeak(), c.expected);
        for (AudioSource* s : sources)
            destroy(&s->object());
        frame();
    }
}

TEST_F(AudioTest, OneShotEndsAndLoopWrapsOnRealTime) {
    AudioSource& once = makeSource(constantClip(0.1));
    AudioSource& looped = makeSource(constantClip(0.1));
    looped.loop = true;
    once.play();
    looped.play();
    // A paused game (tiny time scale) still advances sound on real time.
    Time::setTimeScale(0.000001f);
    for (int i = 0; i < 5; ++i)
        frame();  // 0.083 s
    EXPECT_TRUE(once.isPlaying());
    frame();  // 0.1 s: the clip's last sample was mixed
    frame();
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), std::fmod(7 * double(kDt), 0.1), 2.0 / Mixer::kSampleRate);
}

TEST_F(AudioTest, EnablingWithPlayOnAwakeStartsAndDisablingStops) {
    auto& o = engine_->world().create("Jingle");
    auto& s = o.add<AudioSource>();
    s.setClip(constantClip(2.0));
    s.setEnabled(false);
    frame();
    EXPECT_FALSE(s.isPlaying());

    s.setEnabled(true);  // the reward screen's way of starting a jingle
    EXPECT_TRUE(s.isPlaying());
    frame();
    EXPECT_GT(mixer_.lastBlockPeak(), 0.f);

    o.setActive(false);  // an ambience stops with its object
    EXPECT_FALSE(s.isPlaying());
    s.play();  // a disabled source refuses to play
    EXPECT_FALSE(s.isPlaying());
    frame();
    EXPECT_EQ(mixer_.lastBlockPeak(), 0.f);

    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0);
}

TEST_F(AudioTest, ChangingClipStopsAndDestroyedSourceLeavesTheMix) {
    AudioSource& s = makeSource(constantClip(1.0));
    s.play();
    frame();
    s.setClip(constantClip(1.0, 0.25f));
    EXPECT_FALSE(s.isPlaying());
    s.play();
    frame();
    EXPECT_FLOAT_EQ(mixer_.lastBlockPeak(), 0.25f);

    destroy(&s.object());
    frame();
    frame();
    EXPECT_EQ(mixer_.voiceCount(), 0u);
    EXPECT_EQ(mixer_.lastBlockPeak(), 0.f);
}

TEST_F(AudioTest, SampleCountFollowsFrameTimeExactly) {
    // 100 frames of 1/60 s mix exactly 100/60 s of samples, fractions carried from frame to frame.
    uint64_t before = mixer_.samplesMixed();
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_NEAR(double(mixer_.samplesMixed() - before), 100.0 * Mixer::kSampleRate / 60.0, 1.0);
}

TEST_F(AudioTest, OtherSampleRatesAreResampled) {
    AudioSource& s = makeSource(constantClip(0.5, 0.5f, 22050));
    s.play();
    frame();
    EXPECT_NEAR(s.time(), kDt, 1e-3);
    EXPECT_FLOAT_EQ(mixer_.lastBlockPeak(), 0.5f);
}

TEST(SampleRingTest, CushionUnderrunAndCatchUp) {
    SampleRing ring(64, 8, 32);
    std::vector<float> in(40), out(16);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(i + 1);

    // Below the cushion: silence, nothing consumed.
    ring.push(in.data(), 4);
    ring.pop(out.data(), 4);
    EXPECT_EQ(out[0], 0.f);
    EXPECT_EQ(ring.queued(), 4u);

    // Cushion reached: plays in order, then runs dry mid-block and pads with silence.
    ring.push(in.data() + 4, 6);
    ring.pop(out.data(), 12);
    EXPECT_EQ(out[0], 1.f);
    EXPECT_EQ(out[9], 10.f);
    EXPECT_EQ(out[10], 0.f);
    EXPECT_EQ(ring.underruns(), 1u);

    // Far too much queued: the consumer skips to the newest cushion's worth.
    ring.push(in.data(), 40);
    ring.pop(out.data(), 4);
    EXPECT_EQ(out[0], 33.f);

    // A full ring drops what does not fit instead of overwriting unread samples.
    SampleRing small(8, 1, 7);
    EXPECT_EQ(small.push(in.data(), 20), 7u);
}

}  // namespace

namespace {

TEST_F(AudioTest, PlayAndStopAreBindableOperations) {
    registerAudioOperations();
    AudioSource& s = makeSource(constantClip(1.0));
    const Operation* play = OperationRegistry::find("AudioSource.play");
    const Operation* stop = OperationRegistry::find("AudioSource.stop");
    ASSERT_TRUE(play && stop);
    OperationRegistry::call(*play, s);
    EXPECT_TRUE(s.isPlaying());
    OperationRegistry::call(*stop, s);
    EXPECT_FALSE(s.isPlaying());
}

TEST(SdlAudioDeviceTest, OpensTheSoundCardAndDrainsWhatItIsGiven) {
    // The dummy driver plays into nothing but runs the callback like a real card.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string error;
    auto device = SdlAudioDevice::open(error);
    if (!device) GTEST_SKIP() << error;
    std::vector<float> tone(Mixer::kSampleRate / 10, 0.25f);
    device->submit(tone.data(), tone.size());
    for (int i = 0; i < 200 && device->queued() > 0; ++i)
        SDL_Delay(10);
    EXPECT_EQ(device->queued(), 0u);
    device.reset();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
