// The Water levels' pilot. It hunts what the level still counts, as a player reads it off the
// screen: prey whose map marker is on (the marker goes off once its kind no longer counts), fish
// only while the fish bar still counts down, whales with their markers, and sharks and hostile
// crocodiles until they die (a dead one is tagged "Finish"). It turns with the stick, climbs and
// dives with the held Up and Down buttons, and bites what fights back once it is in reach. When
// the bar runs low it eats whatever prey is nearest, counted or not, for the refill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/bot/level_pilot.h"
#include "app/bot/pilot_hud.h"
#include "app/bot/pilot_watch.h"
#include "app/bot/screen_view.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/minimap/minimap_marker.h"

namespace app::bot {

namespace {

namespace paths = content::paths;
using engine::Object;
using engine::Vec3;

constexpr const char* kPreyTags[] = {"Fish", "Diver", "Frog", "Turtle", "JellyFish", "Whale", "Dolphin"};
// How close a bite reaches: whales and dolphins are long, so their flank is bitten from further off.
constexpr float kWhaleReach = 8.f;
constexpr float kBiteReach = 3.5f;
// Hostile crocodiles count for no target and are slow: they are outswum, and bitten back only
// once they are this close (in their own reach, where they bite anyway).
constexpr float kCrocodileFightRange = 4.f;
// Below this bar the nearest prey, counted or not, is eaten for its refill.
constexpr float kHungry = 0.3f;
// Between two walks over the world for the creatures in it, in game seconds.
constexpr double kRescanEvery = 0.2;
// Between two presses of the Bite button.
constexpr double kBiteEvery = 1.0 / 3.0;
// A held Up or Down button that works turns the nose at its steady rate (35 degrees a second in
// the Water scene) until the nose is held at 40 degrees; without it the nose eases back to level,
// slower than this. So a climb or dive that turns slower, short of the limit, has lapsed.
constexpr float kHoldTurnRate = 30.f;
constexpr float kPitchLimit = 39.5f;

class WaterPilot : public LevelPilot {
  public:
    void begin(engine::Engine& engine, uint64_t seed) override {
        seed_ = seed;
        holding_ = 0;
        lastBite_ = -1e9;
        lastScan_ = -1e9;
        watch_.begin(seed, engine.time().time, hudCounters(engine.world()));
        pitch_ = 0.f;
        turnRate_ = 0.f;
        eating_ = false;
        seenAt_ = engine.time().time;
        tapChase_ = true;
    }

    void step(engine::Engine& engine, ScriptInput& input) override {
        engine::World& world = engine.world();
        const double now = engine.time().time;
        const ScreenView view(engine);
        watch_.counters(view.counters(), now);
        watch_.health(view.health());
        see(view, now);
        Object* player = world.findWithTag("Player");
        if (!player) return;
        std::string why;
        // A tap on Chase first: the chase bar dips below full, and from then on, with Chase let
        // go, the stick's top speed is 8 instead of 5.
        if (tapChase_) {
            tapChase_ = false;
            input.press("ChrocodileController.ChaseButtonPressed", why);
        }
        bool fight = false;
        Object* target = nextTarget(world, view, *player, now, fight);
        if (!target) {
            // Nothing to hunt this frame (a wave not yet spawned): cruise on and keep level.
            input.axis("Horizontal", 0.f, why);
            input.axis("Vertical", 0.f, why);
            setHold(input, *player, 0);
            return;
        }
        const Vec3 here = player->transform().position();
        const Vec3 there = target->transform().position();
        const float distance = glm::distance(there, here);
        watch_.chase(*target, distance, now);
        steerToward(input, *player, there);
        const float reach = big(*target) ? kWhaleReach : kBiteReach;
        if (fight && distance <= reach && now - lastBite_ >= kBiteEvery) {
            lastBite_ = now;
            input.press("ChrocodileController.AttackFunc", why);
        }
    }

    std::string trouble() const override { return watch_.trouble(now_); }

    void end(engine::Engine& engine, ScriptInput& input) override {
        std::string why;
        if (Object* player = engine.world().findWithTag("Player")) setHold(input, *player, 0);
        if (holding_ == 1) input.release("ChrocodileController.Up", why);
        if (holding_ == -1) input.release("ChrocodileController.Down", why);
        holding_ = 0;
        input.axis("Horizontal", 0.f, why);
        input.axis("Vertical", 0.f, why);
    }

  private:
    static bool isPrey(const Object& o) {
        for (const char* tag : kPreyTags)
            if (o.compareTag(tag)) return true;
        return false;
    }

    // Whales and dolphins are too big to swallow: they are bitten until they die.
    static bool big(const Object& prey) { return prey.compareTag("Whale") || prey.compareTag("Dolphin"); }

    // Counted prey is prey whose map marker is on; fish also need the fish bar above 0 where it is
    // shown (on the level that counts fish apart, the marker outlasts the bar).
    static bool counted(Object& prey, bool fishCount) {
        auto* marker = prey.get<engine::MinimapMarker>();
        if (!marker || !marker->enabled()) return false;
        return !prey.compareTag("Fish") || fishCount;
    }

    // What the level still wants, nearest first (with the seed's small preference): counted prey,
    // counted whales and living sharks; a hostile crocodile close by is fought first, as a player
    // would rather than be bitten. A hungry pilot takes any prey near.
    Object* nextTarget(engine::World& world, const ScreenView& view, Object& player, double now,
                       bool& fight) {
        now_ = now;
        const Vec3 from = player.transform().position();
        const bool fishCount = fishStillCount(view);
        const bool hungry = view.health() < kHungry;
        Object* best = nullptr;
        float bestDistance = 1e9f;
        auto consider = [&](Object* o, bool isFight, float bonus) {
            if (watch_.setAside(*o, now)) return;
            const float d = glm::distance(o->transform().position(), from) - bonus + watch_.bias(*o, 4.f);
            if (d < bestDistance) bestDistance = d, best = o, fight = isFight;
        };
        rescan(world, now);
        for (const engine::ObjectRef& ref : seen_) {
            Object* o = ref.get();
            if (!o || !o->activeInHierarchy()) continue;
            if (isPrey(*o)) {
                const bool isBig = big(*o);
                if (counted(*o, fishCount))
                    consider(o, isBig, 0.f);
                else if (hungry && !isBig && o->get<engine::MinimapMarker>())
                    consider(o, false, 0.f);
            } else if (o->compareTag("Shark")) {
                consider(o, true, 0.f);
            } else if (o->compareTag("Crocodile") &&
                       glm::distance(o->transform().position(), from) < kCrocodileFightRange) {
                consider(o, true, 1000.f);
            }
        }
        return best;
    }

    // The creatures in the water, gathered by one walk over the live objects a few times a second
    // (fish come in waves); a dead predator is tagged "Finish" and an eaten prey is gone, so the
    // frames between walks only look at what the last walk found.
    void rescan(engine::World& world, double now) {
        if (now >= lastScan_ && now - lastScan_ < kRescanEvery) return;
        lastScan_ = now;
        seen_.clear();
        world.forEachActive([&](Object& o) {
            if (isPrey(o) || o.compareTag("Shark") || o.compareTag("Crocodile")) seen_.push_back(o.ref());
            return false;
        });
    }

    static bool fishStillCount(const ScreenView& view) {
        if (!view.active(paths::kHudFishBar)) return true;
        return view.hudNumber(paths::kHudFishRemaining) != 0;
    }

    // Turns toward the target with the stick, climbs or dives with the held buttons, full stick
    // forward once roughly facing it (fleeing fish are as fast as a half stick; half only at the
    // jaws, nothing while turning: the cruise alone turns tightest).
    void steerToward(ScriptInput& input, Object& player, Vec3 target) {
        std::string why;
        const Vec3 offset = target - player.transform().position();
        const Vec3 local = player.transform().inverseTransformDirection(offset);
        const float yawError = std::atan2(local.x, local.z);
        input.axis("Horizontal", std::clamp(yawError * 2.f, -1.f, 1.f), why);
        const float distance = glm::length(offset);
        const float v = std::abs(yawError) < 0.6f ? (distance > 2.5f ? 1.f : 0.5f) : 0.f;
        input.axis("Vertical", v, why);
        const int want = offset.y > 1.5f ? 1 : offset.y < -1.5f ? -1 : 0;
        setHold(input, player, want);
    }

    // How the crocodile turns its nose since the last step, and whether it is eating.
    void see(const ScreenView& view, double now) {
        ScreenView::Crocodile croc;
        if (!view.crocodile(croc)) return;
        const double dt = now - seenAt_;
        turnRate_ = dt > 0.0 ? static_cast<float>((croc.pitch - pitch_) / dt) : 0.f;
        pitch_ = croc.pitch;
        eating_ = croc.eating;
        seenAt_ = now;
    }

    // A held Up or Down whose climb or dive the crocodile no longer shows: the nose neither turns
    // that way at the button's rate nor is held at the limit, and no meal is playing.
    bool holdLapsed() const {
        if (holding_ == 0 || eating_) return false;
        const float way = holding_ == 1 ? -1.f : 1.f;  // nose up is negative pitch
        return way * pitch_ < kPitchLimit && way * turnRate_ < kHoldTurnRate;
    }

    // Holds Up (1), Down (-1) or neither. A meal or a bite ends the climb or dive while the button
    // stays held: the pilot lets go and presses again, as a player would.
    void setHold(ScriptInput& input, Object& player, int want) {
        std::string why;
        (void)player;
        const bool lapsed = holdLapsed();
        if (want == holding_ && !lapsed) return;
        // A hold may have ended on its own (the button hidden at the end of the level).
        if (holding_ == 1) input.release("ChrocodileController.Up", why);
        if (holding_ == -1) input.release("ChrocodileController.Down", why);
        if (want == 1) input.hold("ChrocodileController.Up", why);
        if (want == -1) input.hold("ChrocodileController.Down", why);
        holding_ = want;
    }

    uint64_t seed_ = 0;
    int holding_ = 0;
    bool tapChase_ = false;
    double lastScan_ = -1e9;
    std::vector<engine::ObjectRef> seen_;
    double lastBite_ = 0.0;
    double now_ = 0.0;
    // The crocodile as last seen: its pitch, how fast that turns, and whether it eats.
    float pitch_ = 0.f;
    float turnRate_ = 0.f;
    bool eating_ = false;
    double seenAt_ = 0.0;
    PilotWatch watch_;
};

}  // namespace

std::unique_ptr<LevelPilot> makeWaterPilot() {
    return std::make_unique<WaterPilot>();
}

}  // namespace app::bot
