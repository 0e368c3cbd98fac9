/*
 * Keeps a list of named clips and steps one of them through time, firing its events and posing the
 * object. play() picks a clip by index and rewinds; advance() then moves time_, hands the stretch
 * just covered to fire(), and writes the sampled position and rotation. For a looping clip time_
 * runs on past the length and is wrapped where a fraction is needed. An event may call back into
 * the player, so play() and stop() change generation_, and advance() and fire() compare it to drop
 * a step that has been overtaken.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_event.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine {

namespace {
// currentClip() returns a reference, so the case without a clip needs a string that outlives the
// call.
const std::string kNoClip;
}

ClipPlayer::Clip& ClipPlayer::addClip(std::string name, float length, bool loop) {
    Clip* c = clip(name);
    if (!c) {
        clips.push_back({});
        c = &clips.back();
        c->name = std::move(name);
    }
    // A replaced clip keeps its place in the list and its speed. The returned reference lasts
    // until another clip is added, as the vector may move.
    c->length = length;
    c->loop = loop;
    c->motion.reset();
    return *c;
}

ClipPlayer::Clip& ClipPlayer::addClip(std::string name, std::shared_ptr<const TransformClip> motion) {
    const bool loop = motion && motion->loop;
    // Zero length makes lengthOf() use the motion's duration, or 1 second when the motion is null.
    // The motion is set after this call because the other overload clears it.
    Clip& c = addClip(std::move(name), 0.f, loop);
    c.motion = std::move(motion);
    return c;
}

ClipPlayer::Clip* ClipPlayer::clip(std::string_view name) {
    for (Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const ClipPlayer::Clip* ClipPlayer::clip(std::string_view name) const {
    for (const Clip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::setSpeed(std::string_view name, float speed) {
    Clip* c = clip(name);
    if (!c) return false;
    c->speed = speed;
    return true;
}

// The result is above zero, since callers divide by it.
float ClipPlayer::lengthOf(const Clip& c) const {
    float len = c.length;
    if (len <= 0.f && c.motion) len = c.motion->duration();
    return len > 0.f ? len : 1.f;
}

void ClipPlayer::play() {
    if (clips.empty()) return;
    if (!defaultClip.empty() && play(defaultClip)) return;
    play(clips.front().name);
}

bool ClipPlayer::play(std::string_view name) {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            ++generation_;
            current_ = static_cast<int>(i);
            playing_ = true;
            fresh_ = true;
            time_ = 0.f;
            return true;
        }
    }
    return false;
}

void ClipPlayer::stop() {
    ++generation_;
    playing_ = false;
    time_ = 0.f;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    return isPlaying() && clips[static_cast<size_t>(current_)].name == name;
}

const std::string& ClipPlayer::currentClip() const {
    return current_ >= 0 && static_cast<size_t>(current_) < clips.size()
               ? clips[static_cast<size_t>(current_)].name
               : kNoClip;
}

float ClipPlayer::normalizedTime() const {
    if (current_ < 0 || static_cast<size_t>(current_) >= clips.size()) return 0.f;
    const Clip& c = clips[static_cast<size_t>(current_)];
    const float n = time_ / lengthOf(c);
    return c.loop ? n - std::floor(n) : std::clamp(n, 0.f, 1.f);
}

void ClipPlayer::fire(const TransformClip& motion, float from, float to, bool includeStart) {
    const uint32_t gen = generation_;
    const Clip& c = clips[static_cast<size_t>(current_)];
    const float len = lengthOf(c);
    const bool loop = c.loop;
    for (const ClipEvent& e : motion.events) {
        // Each event once per pass of the clip.
        float at = e.time;
        if (loop) {
            // Moves the event to its first pass at or after `from`: with length 2, event 0.5 and
            // from 2.1, ceil(1.6 / 2) = 1 gives 2.5. An event exactly at `from` belonged to the
            // previous step, so it waits one more pass unless playback has just begun.
            at += std::max(0.f, std::ceil((from - e.time) / len)) * len;
            if (at == from && !includeStart) at += len;
        } else if (at < from || (at == from && !includeStart)) {
            continue;
        }
        if (at > to) continue;
        EventLink* link = nullptr;
        for (EventLink& l : links_)
            if (l.event == &e && l.motion == &motion && l.operation == e.operation) link = &l;
        if (!link) {
            // First pass through this event: look it up once.
            links_.push_back({&motion, &e, e.operation, findEventOperation(e.operation), false});
            link = &links_.back();
        }
        if (!callEventOperation(object(), link->op, e.operation) && !link->reported) {
            link->reported = true;
            Log::warning("ClipPlayer on ", object().name(), ": event \"", e.operation,
                         "\" found nothing to call");
        }
        if (gen != generation_ || destroyed()) return;
    }
}

void ClipPlayer::advance(float dt) {
    if (!isPlaying() || static_cast<size_t>(current_) >= clips.size()) return;
    // Copy what the step needs: an event may add clips, which moves the list.
    const Clip& c = clips[static_cast<size_t>(current_)];
    const std::shared_ptr<const TransformClip> motion = c.motion;
    const float len = lengthOf(c);
    const bool loop = c.loop;
    const float from = time_;
    const bool includeStart = fresh_;
    fresh_ = false;
    time_ += std::max(dt, 0.f) * std::max(c.speed, 0.f);
    if (!loop && time_ >= len) {
        // Stopping exactly at the end keeps an event placed there within reach and makes the last
        // pose exact.
        time_ = len;
        playing_ = false;  // a clip that plays once holds its last pose
    }
    const float to = time_;
    if (motion) {
        const uint32_t gen = generation_;
        if (!motion->events.empty()) fire(*motion, from, to, includeStart);
        if (gen != generation_ || destroyed()) return;
        const float n = to / len;
        // The clip's length may differ from the motion's duration, so the fraction is stretched: 3
        // s into a 4 s clip is 0.75, or 1.5 s of a 2 s motion.
        const float t = (loop ? n - std::floor(n) : std::clamp(n, 0.f, 1.f)) * motion->duration();
        if (motion->hasPosition()) transform().setLocalPosition(motion->samplePosition(t));
        if (motion->hasRotation()) transform().setLocalRotation(motion->sampleRotation(t));
    }
}

void ClipPlayer::start() {
    if (playAutomatically && !isPlaying()) play();
}

void ClipPlayer::update() {
    advance(Time::deltaTime());
}

}  // namespace engine
