#include "engine/audio/synth.h"

#include <algorithm>

namespace engine::synth {

float envAD(double t, double attack, double decayRate) {
    if (t < 0) return 0.f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) * decayRate));
}

void normalize(std::vector<float>& buf, float peakTarget) {
    float peak = 0.f;
    for (float v : buf)
        peak = std::max(peak, std::fabs(v));
    if (peak <= 0.f) return;
    float g = peakTarget / peak;
    for (float& v : buf)
        v *= g;
}

double noteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void addTone(std::vector<float>& out, double start, double duration, double freq, float amp, double attack,
             double release, int harmonics) {
    size_t a = frames(start), n = frames(duration);
    const double sustainEnd = std::max(attack, duration - release);
    for (size_t i = 0; i < n && a + i < out.size(); ++i) {
        double t = double(i) / kRate;
        double env = t < attack       ? t / attack
                     : t < sustainEnd ? 1.0
                                      : std::max(0.0, 1.0 - (t - sustainEnd) / std::max(release, 1e-6));
        // Harmonic h at 1/h^2, by the recurrence sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x).
        const double x = kTau * freq * t;
        const double s1 = sine(x), c2 = 2.0 * cosine(x);
        double prev = 0.0, cur = s1, v = s1;
        for (int h = 2; h <= harmonics; ++h) {
            double next = c2 * cur - prev;
            prev = cur;
            cur = next;
            v += cur / (h * h);
        }
        out[a + i] += amp * float(env * v);
    }
}

void makeSeamless(std::vector<float>& buf, double fade) {
    size_t f = std::min(frames(fade), buf.size() / 2);
    size_t loopLen = buf.size() - f;
    // The tail continues the sound past the loop end; blend it into the head so that the last sample
    // of the loop leads straight into the first.
    for (size_t i = 0; i < f; ++i) {
        float w = float(i) / float(f);
        buf[i] = buf[i] * w + buf[loopLen + i] * (1.f - w);
    }
    buf.resize(loopLen);
}

}  // namespace engine::synth
