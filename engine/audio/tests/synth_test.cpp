#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"

using namespace engine;

namespace {

TEST(SynthTest, MakeSeamlessBlendsTheTailIntoTheHead) {
    std::vector<float> buf(100, 0.f);
    for (size_t i = 90; i < 100; ++i)
        buf[i] = 1.f;  // the tail past the loop end
    synth::makeSeamless(buf, 10.0 / Mixer::kSampleRate);
    ASSERT_EQ(buf.size(), 90u);
    EXPECT_FLOAT_EQ(buf[0], 1.f);  // continues where the loop end left off
    EXPECT_LT(buf[9], 0.2f);       // and fades into the original head
}

TEST(SynthTest, SineMatchesTheLibraryAcrossTurns) {
    for (double x = -40.0; x < 40.0; x += 0.37)
        EXPECT_NEAR(synth::sine(x), std::sin(x), 1e-6) << x;
}

// Recipes are built on several threads at once.
std::atomic<int> builds{0};
std::vector<float> beepRecipe() {
    ++builds;
    std::vector<float> b(synth::frames(0.05));
    synth::addTone(b, 0.0, 0.05, 440.0, 0.5f, 0.001, 0.01);
    return b;
}
std::vector<float> hissRecipe() {
    ++builds;
    synth::Noise noise(7);
    std::vector<float> b(100);
    for (float& v : b)
        v = noise.next();
    return b;
}

TEST(ClipLibraryTest, RecipesAreBuiltOnceAndAddedClipsSitBesideThem) {
    ClipLibrary::clear();
    builds = 0;
    ClipLibrary::addRecipe("test_beep", beepRecipe);
    ClipLibrary::addRecipe("test_hiss", hissRecipe);
    EXPECT_EQ(builds.load(), 0);  // nothing is built before it is needed

    ClipRef beep = ClipLibrary::find("test_beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(builds.load(), 2);  // the first look-up builds every pending recipe
    EXPECT_EQ(beep->sampleRate(), Mixer::kSampleRate);
    EXPECT_EQ(beep->frameCount(), synth::frames(0.05));
    EXPECT_EQ(ClipLibrary::find("test_beep"), beep);  // built once, shared
    ClipLibrary::buildAll();
    EXPECT_EQ(builds.load(), 2);
    EXPECT_EQ(ClipLibrary::find("missing"), nullptr);

    ClipLibrary::add(std::make_shared<AudioClip>("beep", Mixer::kSampleRate, std::vector<float>(10, 0.1f)));
    EXPECT_EQ(ClipLibrary::find("beep")->frameCount(), 10u);

    // Cleared clips are built again from their recipes on the next look-up.
    ClipLibrary::clear();
    EXPECT_EQ(ClipLibrary::find("beep"), nullptr);
    ASSERT_TRUE(ClipLibrary::find("test_hiss"));
    EXPECT_EQ(builds.load(), 4);
}

}  // namespace
