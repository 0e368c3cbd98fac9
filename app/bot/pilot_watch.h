// What both level pilots keep an eye on while they hunt: whether the creature they chase comes
// closer (one chased for a while without closing in is set aside for a time, as a player picks
// another), whether the level's counters still move, and the seeded preference that varies which
// of two nearly equal choices a pilot takes. Times are the game's scaled seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace app::bot {

class PilotWatch {
  public:
    // Set-aside and give-up times, in game seconds.
    struct Limits {
        float closeInWithin = 8.f;   // a chase that does not gain a metre in this long is given up
        float setAsideFor = 15.f;    // ... and that creature is left alone this long
        float noProgressFor = 45.f;  // no counter moved in this long: the pilot is stuck
    };

    void begin(uint64_t seed, double now, int counters);
    void begin(uint64_t seed, double now, int counters, Limits limits);

    // A small seeded distance bonus in metres (0 to `spread`) for `object`, the same for the same
    // seed and object all level long; seed 0 gives none, so the plain nearest-first order.
    float bias(const engine::Object& object, float spread) const;
    // True while `object` is set aside.
    bool setAside(const engine::Object& object, double now) const;
    // The chase of this frame: `target` at `distance`. Sets the creature aside when the chase has
    // not closed in for the limit.
    void chase(engine::Object& target, float distance, double now);
    // The level's counters as the HUD shows them (their sum); any change is progress.
    void counters(int sum, double now);
    // The lowest health seen and the bar now, for the trouble text.
    void health(float bar);

    // Empty while the pilot makes progress; otherwise why not.
    std::string trouble(double now) const;
    double lastProgress() const { return lastProgress_; }

  private:
    struct Aside {
        engine::ObjectRef object;
        double until = 0.0;
    };
    Limits limits_;
    uint64_t seed_ = 0;
    engine::ObjectRef chased_;
    float closest_ = 0.f;
    double since_ = 0.0;
    std::vector<Aside> aside_;
    int counters_ = 0;
    double lastProgress_ = 0.0;
    float health_ = 1.f;
    float lastHealth_ = 1.f;
    double healthFallingSince_ = -1.0;
    double now_ = 0.0;
};

}  // namespace app::bot
