/*
 * Checks the sound table in three ways. The first test calls the recipes directly; the other two
 * register them and then look them up in the clip library by name, so they also cover
 * registration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/game_sounds.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"

namespace {

TEST(GameSounds, EveryClipIsAudibleBoundedAndDeterministic) {
    for (const content::GameSound& s : content::gameSounds()) {
        SCOPED_TRACE(std::string(s.name));
        const std::vector<float> a = s.build();
        const double seconds = double(a.size()) / engine::Mixer::kSampleRate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 20.0);
        float peak = 0.f;
        for (float v : a) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
        }
        // Bounds the peak from both sides: a silent recipe fails here, one that would clip fails
        // on the next line.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.f);
        // Exact equality is meant: a recipe with an unseeded or shared noise source would differ
        // on its second build.
        EXPECT_EQ(a, s.build());
    }
}

TEST(GameSounds, LoopsWrapWithoutAClick) {
    // The jump from the last sample back to the first is no larger than the clip's usual steps.
    content::addGameSounds();
    for (std::string_view name : {"count_loop", "music_loop", "ambience_beach", "ambience_forest",
                                  "ambience_underwater", "footsteps", "swim"}) {
        SCOPED_TRACE(std::string(name));
        engine::ClipRef clip = engine::ClipLibrary::find(name);
        // Must be an ASSERT, since the clip is dereferenced next.
        ASSERT_TRUE(clip);
        const auto& s = clip->samples();
        float maxStep = 0.f;
        for (size_t i = 1; i < s.size(); ++i)
            maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        // The clip's own largest step is the yardstick, so a noisy loop may jump further at the
        // seam than a smooth one.
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep + 1e-6f);
    }
}

TEST(GameSounds, TheLevelsSoundsAreInTheLibrary) {
    content::addGameSounds();
    for (const char* name :
         {"click", "bite", "splash", "scream", "whale", "shark", "win_jingle", "lose_jingle", "count_loop",
          "music_loop", "ambience_beach", "ambience_forest", "ambience_underwater"})
        EXPECT_TRUE(engine::ClipLibrary::find(name)) << name;
}

}  // namespace
