// The land levels' pilot (Beach, Forest, Jungle). It walks to the nearest victim that still counts,
// rounding trees, rocks and huts along the navigation mesh, sprints the last stretch while the
// stamina bar allows, and bites back at a predator at its jaws. What counts it reads as a player
// does: every victim on the Beach and in the Forest; in the Jungle the animals the level's intro
// text names, as many as it names, tallied by what the pilot has eaten itself. When the bar runs
// low any victim near is food. Pressed against a victim or an obstacle, it backs off and comes
// again.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/bot/level_pilot.h"
#include "app/bot/pilot_hud.h"
#include "app/bot/pilot_watch.h"
#include "app/bot/screen_view.h"
#include "content/scenes/scene_paths.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/kits/character/third_person_camera.h"
#include "engine/navigation/nav_mesh_system.h"
#include "engine/ui/text.h"

namespace app::bot {

namespace {

namespace paths = content::paths;
using engine::Object;
using engine::ObjectRef;
using engine::Vec2;
using engine::Vec3;

constexpr std::array<std::string_view, 13> kVictimTags = {"civil1", "civil2",  "civil3", "civil4", "civil5",
                                                          "civil6", "chicken", "horse",  "stag",   "cow",
                                                          "sheep",  "goat",    "zebra"};

// Stamina: with a victim within kSprintWithin a sprint starts above kSprintNear and ends at
// kSprintUntil, short of empty (an empty bar switches the Run button off until it is back above
// 0.4); further off it starts above kSprintFar and ends at kSprintReserve.
constexpr float kSprintWithin = 9.f;
constexpr float kSprintNear = 0.1f;
constexpr float kSprintUntil = 0.04f;
constexpr float kSprintFar = 0.8f;
constexpr float kSprintReserve = 0.5f;
// A predator this close is bitten back.
constexpr float kBiteBack = 3.f;
constexpr double kBiteEvery = 0.55;
// Between two asks for a path on the navigation mesh, in game seconds.
constexpr double kPathEvery = 0.2;
// Below this bar any victim is food.
constexpr float kHungry = 0.3f;
// Pressed against a victim this long, or less than kMinProgress metres made in as long: back off
// for a second.
constexpr double kStuckAfter = 1.5;
constexpr float kMinProgress = 1.f;
constexpr double kBackOffFor = 1.0;

int tagIndex(std::string_view tag) {
    for (size_t i = 0; i < kVictimTags.size(); ++i)
        if (kVictimTags[i] == tag) return static_cast<int>(i);
    return -1;
}

bool isAnimal(int tag) {
    return tag >= 6;
}

// The animals a Jungle intro text names, with how many: "Jungle 10: eat 2 chickens, a horse, a
// stag and a zebra". False when the text names no animal.
bool readQuotas(std::string_view text, std::array<int, kVictimTags.size()>& quota) {
    quota.fill(0);
    const size_t eat = text.find("eat ");
    if (eat == std::string_view::npos) return false;
    text.remove_prefix(eat + 4);
    bool any = false;
    int count = 1;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '.' && text[j] != '!')
            ++j;
        std::string_view word = text.substr(i, j - i);
        i = j;
        if (word.empty()) {
            ++i;
            continue;
        }
        if (word == "a" || word == "an" || word == "one") {
            count = 1;
        } else if (std::isdigit(static_cast<unsigned char>(word.front()))) {
            count = std::atoi(std::string(word).c_str());
        } else if (word != "and") {
            // The singular: "chickens" -> "chicken"; "sheep" stays.
            std::string_view one = word;
            if (tagIndex(one) < 0 && one.size() > 1 && one.back() == 's') one.remove_suffix(1);
            if (int t = tagIndex(one); t >= 0 && isAnimal(t)) {
                quota[static_cast<size_t>(t)] += count;
                any = true;
            }
            count = 1;
        }
    }
    return any;
}

class LandPilot : public LevelPilot {
  public:
    void begin(engine::Engine& engine, uint64_t seed) override {
        engine::World& world = engine.world();
        now_ = engine.time().time;
        watch_.begin(seed, now_, hudCounters(world));
        victims_.clear();
        predators_.clear();
        // The level's creatures: the children of its "Victims" and "Predators" groups.
        world.forEachActive([&](Object& o) {
            if (o.name() == "Victims")
                for (Object* v : o.children())
                    addVictim(*v);
            if (o.name() == "Predators")
                for (Object* p : o.children())
                    predators_.push_back(p->ref());
            return false;
        });
        quotas_ = false;
        eaten_.fill(0);
        readIntro(world);
        sprinting_ = false;
        settle_ = true;
        stuckFor_ = 0.0;
        backOffUntil_ = -1.0;
        lastBite_ = -1e9;
        anchor_ = Vec3(0.f);
        anchorTime_ = now_;
        side_ = 1.f;
        lastStep_ = now_;
        controlsWereOn_ = false;
        pathFor_ = {};
        pathAt_ = -1e9;
        corners_.clear();
    }

    void step(engine::Engine& engine, ScriptInput& input) override {
        engine::World& world = engine.world();
        now_ = engine.time().time;
        const double dt = std::max(0.0, now_ - lastStep_);
        lastStep_ = now_;
        watch_.counters(hudCounters(world), now_);
        const ScreenView view(engine);
        const float bar = view.health();
        watch_.health(bar);
        Object* player = world.findPath(paths::kPlayer);
        if (!player) return;
        if (!quotas_) readIntro(world);
        std::string why;

        // The bite hold: the controls are hidden. Note what was eaten, stand still, rest stamina.
        const bool controls = view.controlsOn();
        if (!controls) {
            if (controlsWereOn_) noteMeal();
            anchorTime_ = now_;
            anchor_ = player->transform().position();
            controlsWereOn_ = false;
            stopSprint(input);
            input.axis("Horizontal", 0.f, why);
            input.axis("Vertical", 0.f, why);
            return;
        }
        controlsWereOn_ = true;
        rememberNear(*player);

        const Vec3 here = player->transform().position();
        if (now_ < backOffUntil_) return;  // backing off: the stick stays where it was set
        Object* victim = nextVictim(*player, bar < kHungry);
        if (!victim) {
            // Every quota met (the last bite hold is running), or nothing left in reach.
            input.axis("Horizontal", 0.f, why);
            input.axis("Vertical", 0.f, why);
            stopSprint(input);
            return;
        }
        const Vec3 there = victim->transform().position();
        const float gap = glm::distance(there, here);
        watch_.chase(*victim, gap, now_);

        // Pressed against a victim the jaws touched during the last bite hold, or held up by an
        // obstacle (hardly a metre made in the last stretch of time): back off to the side, the
        // other side each time, and come again, as a player would.
        stuckFor_ = gap < 3.f ? stuckFor_ + dt : 0.0;
        bool blocked = false;
        if (now_ - anchorTime_ >= kStuckAfter) {
            blocked = glm::distance(Vec2(here.x, here.z), Vec2(anchor_.x, anchor_.z)) < kMinProgress;
            anchor_ = here;
            anchorTime_ = now_;
        }
        if (stuckFor_ > kStuckAfter || blocked) {
            const Vec3 away = here - there;
            side_ = -side_;
            steerTo(world, input, *player, here + side_ * Vec3(away.z, 0.f, -away.x) + away);
            backOffUntil_ = now_ + kBackOffFor;
            anchorTime_ = backOffUntil_;
            anchor_ = here;
            stuckFor_ = 0.0;
            pathAt_ = -1e9;  // a new path from wherever the back-off ends
            return;
        }

        // Round trees, rocks and houses along the navigation mesh. The path is asked for a few
        // times a second (and for each new victim); in between the pilot steers to the corner it
        // found, or straight at the victim once that corner is behind it.
        engine::NavMeshSystem* nav = engine::NavMeshSystem::current();
        if (nav && (now_ - pathAt_ >= kPathEvery || !(pathFor_ == victim->ref()))) {
            pathAt_ = now_;
            pathFor_ = victim->ref();
            nav->findPath(here, there, corners_);
        }
        Vec3 goal = there;
        if (nav)
            for (const Vec3& corner : corners_)
                if (glm::distance(Vec2(corner.x, corner.z), Vec2(here.x, here.z)) > 1.f) {
                    goal = corner;
                    break;
                }
        // Right after a sprint the stick eases off for one frame: at full stick the stamina bar
        // would neither drain nor refill, since the sprint state only clears below full.
        steerTo(world, input, *player, goal, settle_ ? 0.9f : 0.f);
        settle_ = false;

        // Sprint to catch a victim close by (a sprint is nearly three times a walk, and fleeing
        // animals outrun a walk) down to just short of empty, since an empty bar switches the Run
        // button off; on the way there only with a full bar, keeping a reserve for the catch.
        const float stamina = view.stamina();
        const bool close = gap < kSprintWithin;
        const bool wantSprint = close ? stamina > (sprinting_ ? kSprintUntil : kSprintNear)
                                      : stamina > (sprinting_ ? kSprintReserve : kSprintFar);
        if (wantSprint && !sprinting_ && input.hold("ThirdPersonController.startSprint", why))
            sprinting_ = true;
        if (!wantSprint && sprinting_) stopSprint(input);

        // A predator at the jaws gets bitten back.
        if (now_ - lastBite_ >= kBiteEvery && predatorNear(here, kBiteBack)) {
            lastBite_ = now_;
            input.press("crocanicontrol.AttackCroco", why);
        }
    }

    std::string trouble() const override { return watch_.trouble(now_); }

    void end(engine::Engine&, ScriptInput& input) override {
        stopSprint(input);
        std::string why;
        input.axis("Horizontal", 0.f, why);
        input.axis("Vertical", 0.f, why);
    }

  private:
    struct Victim {
        ObjectRef creature;
        int tag = -1;
    };

    void addVictim(Object& creature) {
        for (Object* child : creature.children())
            if (int t = tagIndex(child->tag()); t >= 0) {
                victims_.push_back({creature.ref(), t});
                return;
            }
    }

    void readIntro(engine::World& world) {
        Object* intros = world.findPath(paths::kHudIntroTexts);
        if (!intros) return;
        for (Object* t : intros->children())
            if (t->activeInHierarchy())
                if (auto* text = t->get<engine::Text>()) quotas_ = readQuotas(text->text, quota_);
    }

    // A victim counts on the Beach and in the Forest always, in the Jungle while the intro's
    // quota for its kind is not yet eaten.
    bool counts(int tag) const {
        if (!quotas_) return true;
        return isAnimal(tag) && eaten_[static_cast<size_t>(tag)] < quota_[static_cast<size_t>(tag)];
    }

    Object* nextVictim(Object& player, bool hungry) {
        const Vec3 from = player.transform().position();
        Object* best = nullptr;
        float bestDistance = 1e9f;
        for (const Victim& v : victims_) {
            Object* o = v.creature.get();
            if (!o || !o->activeInHierarchy() || watch_.setAside(*o, now_)) continue;
            if (!counts(v.tag) && !hungry) continue;
            const float d = glm::distance(o->transform().position(), from) + watch_.bias(*o, 4.f) +
                            (counts(v.tag) ? 0.f : 5.f);
            if (d < bestDistance) bestDistance = d, best = o;
        }
        return best;
    }

    // The victims within reach of the jaws this frame; the one among them gone at the start of the
    // next bite hold is the one eaten.
    void rememberNear(Object& player) {
        near_.clear();
        const Vec3 here = player.transform().position();
        for (const Victim& v : victims_)
            if (Object* o = v.creature.get();
                o && o->activeInHierarchy() && glm::distance(o->transform().position(), here) < 6.f)
                near_.push_back(v);
    }

    void noteMeal() {
        for (const Victim& v : near_)
            if (Object* o = v.creature.get(); !o || !o->activeInHierarchy()) {
                ++eaten_[static_cast<size_t>(v.tag)];
                return;
            }
    }

    bool predatorNear(Vec3 here, float range) const {
        for (const ObjectRef& r : predators_)
            if (Object* p = r.get(); p && p->activeInHierarchy() && !p->compareTag("Finish") &&
                                     glm::distance(p->transform().position(), here) < range)
                return true;
        return false;
    }

    void stopSprint(ScriptInput& input) {
        if (!sprinting_) return;
        std::string why;
        input.release("ThirdPersonController.startSprint", why);
        sprinting_ = false;
        settle_ = true;
    }

    // Holds the steering axes toward `target`, relative to the play camera's view.
    // With `sum` above 0 the two axes add up to it instead (a stick short of full).
    static void steerTo(engine::World& world, ScriptInput& input, Object& player, Vec3 target,
                        float sum = 0.f) {
        Vec3 d = target - player.transform().position();
        d.y = 0.f;
        float h = 0.f, v = 0.f;
        Object* camObject = world.findPath(paths::kPlayerPlayCamera);
        if (glm::dot(d, d) > 1e-4f && camObject) {
            Vec3 fwd = camObject->transform().forward();
            fwd.y = 0.f;
            if (glm::dot(fwd, fwd) < 1e-6f) fwd = Vec3(0.f, 0.f, 1.f);
            fwd = glm::normalize(fwd);
            const Vec3 right(fwd.z, 0.f, -fwd.x);
            const Vec3 u = glm::normalize(d);
            h = glm::dot(u, right);
            v = glm::dot(u, fwd);
            const float m =
                sum > 0.f ? (std::abs(h) + std::abs(v)) / sum : std::max(std::abs(h), std::abs(v));
            h /= m;
            v /= m;
        }
        std::string why;
        input.axis("Horizontal", h, why);
        input.axis("Vertical", v, why);
    }

    PilotWatch watch_;
    std::vector<Victim> victims_;
    std::vector<Victim> near_;
    std::vector<ObjectRef> predators_;
    std::vector<Vec3> corners_;
    ObjectRef pathFor_;
    double pathAt_ = -1e9;
    bool quotas_ = false;
    std::array<int, kVictimTags.size()> quota_{};
    std::array<int, kVictimTags.size()> eaten_{};
    bool sprinting_ = false;
    bool settle_ = false;
    bool controlsWereOn_ = false;
    double stuckFor_ = 0.0;
    double backOffUntil_ = -1.0;
    double lastBite_ = 0.0;
    double now_ = 0.0;
    double lastStep_ = 0.0;
    Vec3 anchor_{0.f};
    double anchorTime_ = 0.0;
    float side_ = 1.f;
};

}  // namespace

std::unique_ptr<LevelPilot> makeLandPilot() {
    return std::make_unique<LandPilot>();
}

}  // namespace app::bot
