#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

using namespace engine;

namespace {

TEST(SynthTest, EveryClipIsAudibleBoundedAndDeterministic) {
    for (std::string_view name : Synth::clipNames()) {
        SCOPED_TRACE(std::string(name));
        ClipRef a = Synth::make(name);
        ClipRef b = Synth::make(name);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->sampleRate(), Mixer::kSampleRate);
        EXPECT_GT(a->length(), 0.02);
        EXPECT_LT(a->length(), 20.0);
        float peak = 0.f;
        for (float v : a->samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
        EXPECT_EQ(a->samples(), b->samples());
    }
    EXPECT_EQ(Synth::make("no_such_sound"), nullptr);
}

TEST(SynthTest, LoopsWrapWithoutAClick) {
    // The jump from the last sample back to the first is no larger than the clip's usual steps.
    for (std::string_view name : {"count_loop", "music_loop", "ambience_beach", "ambience_forest",
                                  "ambience_underwater", "footsteps", "swim"}) {
        SCOPED_TRACE(std::string(name));
        ClipRef clip = Synth::make(name);
        const auto& s = clip->samples();
        float maxStep = 0.f;
        for (size_t i = 1; i < s.size(); ++i)
            maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep + 1e-6f);
    }
}

TEST(SynthTest, MakeSeamlessBlendsTheTailIntoTheHead) {
    std::vector<float> buf(100, 0.f);
    for (size_t i = 90; i < 100; ++i)
        buf[i] = 1.f;  // the tail past the loop end
    Synth::makeSeamless(buf, 10.0 / Mixer::kSampleRate);
    ASSERT_EQ(buf.size(), 90u);
    EXPECT_FLOAT_EQ(buf[0], 1.f);  // continues where the loop end left off
    EXPECT_LT(buf[9], 0.2f);       // and fades into the original head
}

TEST(ClipLibraryTest, BuiltInsAndAddedClipsByName) {
    ClipLibrary::loadBuiltIns();
    for (const char* name :
         {"click", "bite", "splash", "scream", "whale", "shark", "win_jingle", "lose_jingle", "count_loop",
          "music_loop", "ambience_beach", "ambience_forest", "ambience_underwater"})
        EXPECT_TRUE(ClipLibrary::find(name)) << name;
    EXPECT_EQ(ClipLibrary::find("click"), ClipLibrary::find("click"));  // built once, shared
    EXPECT_EQ(ClipLibrary::find("missing"), nullptr);
    ClipLibrary::add(std::make_shared<AudioClip>("beep", Mixer::kSampleRate, std::vector<float>(10, 0.1f)));
    EXPECT_EQ(ClipLibrary::find("beep")->frameCount(), 10u);
}

}  // namespace
