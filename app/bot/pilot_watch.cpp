/*
 * Tracks whether a pilot is getting anywhere and which targets it should leave alone for a while.
 * The pilot feeds in counters, health and its current chase each frame; a chase that stops closing
 * in puts its target on a timed list that setAside consults. A changed counter sum restarts the
 * progress clock, and trouble turns stale progress or low, falling health into a message. The
 * health reading carries no time of its own, so it uses the time stored by the latest counters or
 * chase call.
 */
#include "app/bot/pilot_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace app::bot {

namespace {

// Scrambles the bits so that neighbouring seeds or sibling places give unrelated results.
uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

void PilotWatch::begin(uint64_t seed, double now, int counters) {
    begin(seed, now, counters, Limits{});
}

void PilotWatch::begin(uint64_t seed, double now, int counters, Limits limits) {
    *this = PilotWatch{};
    limits_ = limits;
    seed_ = seed;
    counters_ = counters;
    lastProgress_ = now;
    since_ = now;
    now_ = now;
}

float PilotWatch::bias(const engine::Object& object, float spread) const {
    // Seed 0 turns the variation off, leaving plain distances to decide.
    if (seed_ == 0) return 0.f;
    // Who the creature is in its scene (its name, its group and its place in the group), not its
    // handle: handles depend on what the process built before, names and places do not.
    uint64_t who = std::hash<std::string>{}(object.name());
    if (const engine::Object* parent = object.parent()) {
        who = mix(who ^ std::hash<std::string>{}(parent->name()));
        const auto& siblings = parent->children();
        who ^= static_cast<uint64_t>(std::find(siblings.begin(), siblings.end(), &object) - siblings.begin());
    }
    const uint64_t h = mix(seed_ ^ mix(who));
    // The shift keeps the top 24 bits, which a float holds exactly, so the result runs from 0 up
    // to but not including spread. With spread 4, a half-way hash adds 2.
    return spread * static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

bool PilotWatch::setAside(const engine::Object& object, double now) const {
    const engine::HandleId id = const_cast<engine::Object&>(object).ref().id();
    for (const Aside& a : aside_)
        if (a.object.id() == id && now < a.until) return true;
    return false;
}

void PilotWatch::chase(engine::Object& target, float distance, double now) {
    now_ = now;
    if (!(chased_ == target.ref())) {
        chased_ = target.ref();
        closest_ = distance;
        since_ = now;
    } else if (distance < closest_ - 1.f) {
        // Only a gain of more than 1 restarts the clock. From a closest of 10, 9.2 changes nothing
        // but 8.9 counts; small gains add up because closest_ stays at 10 meanwhile.
        closest_ = distance;
        since_ = now;
    } else if (now - since_ > limits_.closeInWithin) {
        // Forget set-asides that ran out, so the list stays as short as the level's roster.
        std::erase_if(aside_, [&](const Aside& a) { return !a.object || now >= a.until; });
        aside_.push_back({target.ref(), now + limits_.setAsideFor});
        // Clearing the target makes the next chase start afresh, even for the same creature.
        chased_ = {};
    }
}

void PilotWatch::counters(int sum, double now) {
    now_ = now;
    if (sum != counters_) {
        counters_ = sum;
        lastProgress_ = now;
    }
}

void PilotWatch::health(float bar) {
    if (bar < lastHealth_ - 1e-4f) {
        // Keeps the time of the first drop; a steady bar leaves it standing and only a rise clears
        // it.
        if (healthFallingSince_ < 0.0) healthFallingSince_ = now_;
    } else if (bar > lastHealth_ + 1e-4f) {
        healthFallingSince_ = -1.0;
    }
    lastHealth_ = bar;
    health_ = bar;
}

std::string PilotWatch::trouble(double now) const {
    char line[160];
    const double still = now - lastProgress_;
    // Checked before health, so a long stall is the reason given when both apply.
    if (still > limits_.noProgressFor) {
        std::snprintf(line, sizeof line, "stuck: no target eaten or killed for %.0f s (health %.2f)", still,
                      health_);
        return line;
    }
    if (health_ < 0.15f && healthFallingSince_ >= 0.0) {
        std::snprintf(line, sizeof line, "health falling: bar at %.2f, falling for %.0f s, %d still to get",
                      health_, now - healthFallingSince_, counters_);
        return line;
    }
    return {};
}

}  // namespace app::bot
