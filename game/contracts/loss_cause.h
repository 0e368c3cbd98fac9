// LossCause: why the running level was lost, for the panels that tell the player. Whatever hurts
// the player's crocodile notes itself (`noteHarm`) in the step that costs the health; when the bar
// runs out the level result settles the cause: the last harm taken within `kMemorySeconds`, or the
// drain when nothing bit recently. The settled cause lives for the run, so the reward scene after
// the loss reads it too.
#pragma once

#include <cstdint>

namespace game::contracts {

enum class Harm : uint8_t {
    None,   // no level lost yet
    Drain,  // the bar ran down on its own
    Shark,
    Crocodile,  // a hostile crocodile, in the water or on land
    Snake,
    GlassCage,
};

class LossCause {
  public:
    // A harm worth naming this long before the bar ran out (scaled seconds) still counts as the cause.
    static constexpr double kMemorySeconds = 3.0;

    // `harm` just cost the crocodile health.
    static void noteHarm(Harm harm);
    // A level begins: no harm taken, no cause settled.
    static void clear();
    // The bar ran out now: the cause is fixed until the next `clear`.
    static void settle();
    // The settled cause, `Harm::None` while no level was lost.
    static Harm lost();
};

}  // namespace game::contracts
