// The game's sound design: each sound is a recipe of the engine's synthesis building blocks, built
// once when the clip library is first used.
#include "content/sounds/game_sounds.h"

#include <functional>

#include "engine/audio/clip_library.h"
#include "engine/audio/synth.h"

namespace content {

namespace {

using namespace engine::synth;

// A short bird call: a rising then falling chirp.
void addChirp(std::vector<float>& out, double start, double dur, double f0, double f1, float amp) {
    // Both helpers mix into an existing buffer at `start` seconds.
    size_t a = frames(start), n = frames(dur);
    double phase = 0.0;
    // The second test stops at the end of the buffer, so a call that starts or runs past it is cut
    // off instead of writing out of range.
    for (size_t i = 0; i < n && a + i < out.size(); ++i) {
        double u = double(i) / n;
        // The half sine goes 0, 1, 0 over the call, so the pitch leaves f0, touches f1 halfway and
        // comes back. With 1900 and 2600 it is about 2395 a quarter of the way in.
        double f = f0 + (f1 - f0) * sine(u * kTau * 0.5);
        // The phase is summed sample by sample because f keeps changing; sine(kTau * f * t) would
        // bend the pitch by more than f says.
        phase += kTau * f / kRate;
        float env = float(sine(u * kTau * 0.5));
        // Squaring the half sine softens both ends, and += keeps what is already in the buffer.
        out[a + i] += amp * env * env * float(sine(phase));
    }
}

// A bubble: a short sine sweeping up, fading quickly.
void addBubble(std::vector<float>& out, double start, double freq, float amp) {
    size_t a = frames(start), n = frames(0.06);
    double phase = 0.0;
    for (size_t i = 0; i < n && a + i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Over its 0.06 s the pitch climbs by a factor of 1.48: a bubble at 420 Hz ends near 622
        // Hz.
        double f = freq * (1.0 + 8.0 * t);
        phase += kTau * f / kRate;
        out[a + i] += amp * envAD(t, 0.003, 60.0) * float(sine(phase));
    }
}

std::vector<float> click() {
    std::vector<float> b(frames(0.03));
    // The fixed seed and the local generator give the same samples on every build, which the
    // determinism test relies on.
    Noise noise(11);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        b[i] = float(sine(kTau * 1800.0 * t)) * envAD(t, 0.0005, 220.0) +
               0.3f * noise.next() * envAD(t, 0.0002, 900.0);
    }
    // Levels are set last, once all layers are summed, because the raw sum may pass 1 and the
    // tests reject a peak above 1.
    normalize(b, 0.6f);
    return b;
}

std::vector<float> bite() {
    std::vector<float> b(frames(0.22));
    Noise noise(23);
    LowPass lp(2500.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // Two snaps of the jaw and a low thump under them.
        float snap = envAD(t, 0.001, 45.0) + 0.7f * envAD(t - 0.07, 0.001, 55.0);
        float thump = float(sine(kTau * 90.0 * t)) * envAD(t, 0.004, 18.0);
        // The filter carries state from one sample to the next, so it must be fed once per sample,
        // in order.
        b[i] = lp(noise.next()) * snap * 1.6f + 0.6f * thump;
    }
    normalize(b, 0.8f);
    return b;
}

std::vector<float> splash() {
    std::vector<float> b(frames(0.7));
    Noise noise(37);
    LowPass lp(1800.0), lp2(400.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // One noise value feeds both filters, so the bright and the dull layer come from the same
        // burst. Each layer needs its own LowPass because each keeps its own state.
        float n = noise.next();
        b[i] = lp(n) * envAD(t, 0.01, 6.0) + 0.8f * lp2(n) * envAD(t, 0.002, 12.0);
    }
    // The step of 5 modulo 7 scatters the pitches instead of raising them in order: 420, 870, 690,
    // 510, 960, 780 Hz. The last bubble starts at 0.43 s and ends at 0.49 s, inside the buffer.
    for (int k = 0; k < 6; ++k)
        addBubble(b, 0.08 + 0.07 * k, 420.0 + 90.0 * ((k * 5) % 7), 0.25f);
    normalize(b, 0.7f);
    return b;
}

std::vector<float> scream() {
    std::vector<float> b(frames(0.9));
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double u = t / 0.9;
        // The pitch arches from 620 Hz to 940 Hz and back, with a wobble of 18 Hz either way seven
        // times a second.
        double f = 620.0 + 320.0 * sine(u * 3.14159) + 18.0 * sine(kTau * 7.0 * t);
        phase += kTau * f / kRate;
        // A bright, voice-like wave: fundamental and odd harmonics.
        float v =
            float(sine(phase) + 0.45 * sine(3 * phase) + 0.25 * sine(5 * phase) + 0.12 * sine(2 * phase));
        // Fades in over 0.04 s and out over the last 0.25 s. The 0.9 here, in u and in the buffer
        // length must change together, or the sound ends before or after its fade.
        float env = float(std::min(1.0, t / 0.04) * std::min(1.0, (0.9 - t) / 0.25));
        b[i] = v * env;
    }
    normalize(b, 0.7f);
    return b;
}

std::vector<float> whale() {
    std::vector<float> b(frames(2.4));
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        double u = t / 2.4;
        // Without the wobble the call starts at 170 Hz, passes 310 Hz halfway (170 + 160 - 20) and
        // sinks to 130 Hz, lower than it began.
        double f = 170.0 + 160.0 * sine(u * 3.14159) - 40.0 * u + 6.0 * sine(kTau * 4.0 * t);
        phase += kTau * f / kRate;
        float v = float(sine(phase) + 0.3 * sine(2 * phase) + 0.1 * sine(3 * phase));
        // Zero at both ends, so the clip starts and stops without a click.
        float env = float(sine(u * 3.14159));
        b[i] = v * env * env;
    }
    normalize(b, 0.7f);
    return b;
}

std::vector<float> shark() {
    std::vector<float> b(frames(0.8));
    Noise noise(53);
    LowPass lp(300.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // A menacing low rush: rumble with a throbbing 55 Hz undertone.
        float rumble = lp(noise.next()) * 3.f;
        // The factor swings between 0.2 and 1.0 nine times a second, so the undertone pulses but
        // never drops out.
        float throb = float(sine(kTau * 55.0 * t) * (0.6 + 0.4 * sine(kTau * 9.0 * t)));
        float env = envAD(t, 0.05, 3.5);
        b[i] = (rumble + throb) * env;
    }
    normalize(b, 0.8f);
    return b;
}

std::vector<float> winJingle() {
    std::vector<float> b(frames(1.8));
    const int notes[] = {72, 76, 79, 84};
    // The notes enter one by one, 0.12 s apart, and then sound together as a chord from 0.5 s to
    // 1.7 s.
    for (int k = 0; k < 4; ++k)
        addTone(b, 0.12 * k, 0.35, noteHz(notes[k]), 0.5f, 0.005, 0.2, 3);
    for (int m : {72, 76, 79, 84})
        addTone(b, 0.5, 1.2, noteHz(m), 0.3f, 0.01, 0.8, 2);
    normalize(b, 0.75f);
    return b;
}

std::vector<float> loseJingle() {
    std::vector<float> b(frames(1.9));
    const int notes[] = {67, 66, 65};
    for (int k = 0; k < 3; ++k)
        addTone(b, 0.3 * k, 0.3, noteHz(notes[k]), 0.5f, 0.01, 0.15, 3);
    // The last note sags in pitch.
    size_t a = frames(0.9), n = frames(1.0);
    double phase = 0.0;
    for (size_t i = 0; i < n && a + i < b.size(); ++i) {
        double t = double(i) / kRate;
        // Drops by 6 percent over the one second of the note.
        double f = noteHz(64) * (1.0 - 0.06 * t);
        phase += kTau * f / kRate;
        float env = float(std::min(1.0, t / 0.01) * std::exp(-t * 2.5));
        b[a + i] += 0.5f * env * float(sine(phase) + 0.3 * sine(2 * phase));
    }
    normalize(b, 0.7f);
    return b;
}

std::vector<float> countLoop() {
    // Coin ticks, four to a loop of 0.24 s; each tick dies out inside its slot, so the loop wraps clean.
    std::vector<float> b(frames(0.24));
    // Even ticks get the lower pitch, odd ones the higher. The last starts at 0.18 s and ends at
    // 0.23 s.
    for (int k = 0; k < 4; ++k)
        addTone(b, 0.06 * k, 0.05, k % 2 ? 2349.3 : 1975.5, 0.5f, 0.001, 0.04, 2);
    normalize(b, 0.5f);
    return b;
}

std::vector<float> coins() {
    std::vector<float> b(frames(0.9));
    addTone(b, 0.0, 0.12, noteHz(83), 0.5f, 0.002, 0.08, 2);
    // Enters at 0.09 s, while the first note still has 0.03 s to run, so the two overlap.
    addTone(b, 0.09, 0.8, noteHz(88), 0.6f, 0.002, 0.7, 2);
    normalize(b, 0.7f);
    return b;
}

std::vector<float> musicLoop() {
    // 16 beats at 112 beats a minute, bass on the beats and a melody over them; every note ends
    // inside the loop, so it wraps without a seam.
    const double beat = 60.0 / 112.0;
    // A beat is about 0.536 s, so the loop lasts about 8.57 s.
    std::vector<float> b(frames(16 * beat));
    // One bass note per beat and two melody entries per beat: the loops below count to 16 and 32,
    // so the tables must keep those lengths.
    const int bass[] = {45, 45, 52, 52, 50, 50, 52, 52, 45, 45, 52, 52, 50, 50, 47, 47};
    const int melody[] = {69, 72, 76, 74, 72, 69, 71, 72, 74, 76, 79, 76, 74, 72, 71, 0,
                          69, 72, 76, 74, 72, 69, 71, 72, 74, 72, 71, 69, 68, 69, 71, 0};
    for (int k = 0; k < 16; ++k)
        addTone(b, k * beat, beat * 0.9, noteHz(bass[k]), 0.45f, 0.01, beat * 0.5, 3);
    // A melody entry of 0 is a rest and must be skipped, or it would be played as a note.
    for (int k = 0; k < 32; ++k)
        if (melody[k]) addTone(b, k * beat / 2, beat * 0.45, noteHz(melody[k]), 0.3f, 0.01, 0.15, 2);
    // Soft shaker on the off-beats.
    Noise noise(71);
    for (int k = 0; k < 16; ++k) {
        size_t a = frames(k * beat + beat / 2), n = frames(0.05);
        for (size_t i = 0; i < n && a + i < b.size(); ++i)
            b[a + i] += 0.08f * noise.next() * envAD(double(i) / kRate, 0.002, 70.0);
    }
    normalize(b, 0.6f);
    return b;
}

// Ambience: `seconds` of loop built by `fill` over an extra fade tail, then made seamless.
std::vector<float> ambience(double seconds, const std::function<void(std::vector<float>&)>& fill) {
    // A loop of 8 s is filled for 8.5 s; the last half second is the material for the blend at the
    // seam.
    const double fade = 0.5;
    std::vector<float> b(frames(seconds + fade));
    fill(b);
    makeSeamless(b, fade);
    // Runs after the blend, which can change the peak.
    normalize(b, 0.5f);
    return b;
}

std::vector<float> beach() {
    return ambience(8.0, [](std::vector<float>& b) {
        Noise noise(101);
        LowPass lp(700.0), lp2(200.0);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = i / kRate;
            // Two waves a loop: swell, break, draw back.
            double w = 0.5 - 0.5 * cosine(kTau * t / 4.0);
            float n = noise.next();
            b[i] = float(0.25 + 0.75 * w * w) * lp(n) * 0.9f + 0.5f * lp2(n);
        }
        addChirp(b, 1.3, 0.25, 1900.0, 2600.0, 0.12f);
        addChirp(b, 1.6, 0.3, 2100.0, 2900.0, 0.10f);
        addChirp(b, 5.9, 0.25, 1800.0, 2500.0, 0.12f);
    });
}

std::vector<float> forest() {
    return ambience(8.0, [](std::vector<float>& b) {
        Noise noise(131);
        LowPass lp(350.0);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = i / kRate;
            // One gust per loop, between 0.2 and 1.0, again a period that fits the 8 s.
            double gust = 0.6 + 0.4 * sine(kTau * t / 8.0);
            b[i] = float(gust) * lp(noise.next()) * 0.8f;
        }
        // Each row is the start in seconds, the outer pitch and the middle pitch of a chirp.
        const double calls[][3] = {{0.4, 3200, 4200}, {0.7, 3400, 4400},  {2.2, 2600, 3600},
                                   {3.9, 3000, 4100}, {4.15, 3100, 4300}, {4.4, 2900, 4000},
                                   {6.3, 2500, 3300}};
        for (auto& c : calls)
            addChirp(b, c[0], 0.14, c[1], c[2], 0.15f);
    });
}

std::vector<float> underwater() {
    return ambience(8.0, [](std::vector<float>& b) {
        Noise noise(151);
        LowPass lp(120.0), lp2(120.0);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = i / kRate;
            double swell = 0.7 + 0.3 * sine(kTau * t / 8.0);
            // Two low passes in a row cut the highs more steeply than one; the factor of 6 raises
            // the little that is left against the bubbles added below.
            b[i] = float(swell) * lp2(lp(noise.next())) * 6.f;
        }
        const double bubbles[] = {0.3, 0.38, 0.5, 1.9, 2.05, 3.4, 3.46, 3.6, 5.1, 5.2, 6.6, 6.7, 6.75, 7.2};
        int k = 0;
        // The pitch cycles through 300, 370, 440, 510 and 580 Hz. The last bubble is over by 7.26
        // s, before the tail.
        for (double t : bubbles)
            addBubble(b, t, 300.0 + 70.0 * (k++ % 5), 0.2f);
    });
}

std::vector<float> footsteps() {
    std::vector<float> b(frames(0.8));
    Noise noise(171);
    LowPass lp(600.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = i / kRate;
        // The steps fall at 0.02 s and 0.42 s. In a loop of 0.8 s the next comes at 0.82 s, so the
        // walk keeps an even 0.4 s pace across the seam.
        float env = envAD(t - 0.02, 0.004, 30.0) + envAD(t - 0.42, 0.004, 30.0);
        b[i] = lp(noise.next()) * env * 2.f + 0.4f * env * float(sine(kTau * 70.0 * t));
    }
    normalize(b, 0.5f);
    return b;
}

std::vector<float> swim() {
    return ambience(1.6, [](std::vector<float>& b) {
        Noise noise(191);
        LowPass lp(900.0);
        for (size_t i = 0; i < b.size(); ++i) {
            double t = i / kRate;
            // Two strokes of 0.8 s fit the 1.6 s loop exactly; the level runs from 0.2 to 1.2
            // before it is normalised.
            double stroke = 0.5 - 0.5 * cosine(kTau * t / 0.8);
            b[i] = float(0.2 + stroke * stroke) * lp(noise.next());
        }
    });
}

// The names are the keys the clip library is searched by, so renaming one means changing its
// lookups too.
const GameSound kGameSounds[] = {
    {"click", click},
    {"bite", bite},
    {"splash", splash},
    {"scream", scream},
    {"whale", whale},
    {"shark", shark},
    {"win_jingle", winJingle},
    {"lose_jingle", loseJingle},
    {"count_loop", countLoop},
    {"coins", coins},
    {"music_loop", musicLoop},
    {"ambience_beach", beach},
    {"ambience_forest", forest},
    {"ambience_underwater", underwater},
    {"footsteps", footsteps},
    {"swim", swim},
};

}  // namespace

// The span views a static table, so callers may keep it.
std::span<const GameSound> gameSounds() {
    return kGameSounds;
}

// Hands over the functions, not samples: no sound is synthesised here.
void addGameSounds() {
    for (const GameSound& s : kGameSounds)
        engine::ClipLibrary::addRecipe(s.name, s.build);
}

}  // namespace content
