/*
 * Steps float animations that callers queue and then refer to by id. An image fill is wrapped as a
 * generic tween, so both kinds share one list and one update path. Each update drops entries whose
 * target is gone, writes the next eased value, and moves completed entries to a second list.
 * Completion callbacks run from that list last, when the main one is consistent again.
 */
#include "engine/kits/tween/tween.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

namespace {
// The Tween constructed last; not owned.
Tween* current = nullptr;
}

float applyEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            // The two halves meet at t = 0.5, where both give 0.5; t = 0.25 gives 0.125.
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
    }
    return t;
}

Tween::Tween() {
    current = this;
}
Tween::~Tween() {
    // Destroying an older Tween must not unregister a newer one.
    if (current == this) current = nullptr;
}
Tween* Tween::instance() {
    return current;
}

// Nothing is read or written until the next update. A negative duration becomes 0, which completes
// on that first update.
Tween::Id Tween::value(std::function<float()> read, std::function<void(float)> write,
                       std::function<bool()> alive, float target, float duration, Ease ease) {
    Entry e;
    e.id = next_++;
    e.read = std::move(read);
    e.write = std::move(write);
    e.alive = std::move(alive);
    e.to = target;
    e.duration = std::max(0.f, duration);
    e.ease = ease;
    tweens_.push_back(std::move(e));
    return tweens_.back().id;
}

Tween::Id Tween::fillAmount(Ref<Image> image, float target, float duration, Ease ease) {
    // The lambdas hold the Ref and look the image up on each call, so a destroyed image is
    // noticed.
    return value([image] { return image.get() ? image.get()->fillAmount() : 0.f; },
                 [image](float v) {
                     if (Image* i = image.get()) i->setFillAmount(v);
                 },
                 [image] { return image.get() != nullptr; }, target, duration, ease);
}

// An id no longer in the list is ignored, and a second call replaces the earlier callback.
void Tween::onComplete(Id id, Ref<Component> owner, std::function<void()> callback) {
    for (Entry& e : tweens_)
        if (e.id == id) {
            e.owner = owner;
            // Recorded now because an empty Ref later could not tell "no owner given" from "owner
            // destroyed".
            e.hasOwner = static_cast<bool>(owner.id());
            e.done = std::move(callback);
        }
}

void Tween::cancel(Id id) {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [id](const Entry& e) { return e.id == id; }),
                  tweens_.end());
}

bool Tween::running(Id id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [id](const Entry& e) { return e.id == id; });
}

void Tween::update() {
    float dt = Time::deltaTime();
    finished_.clear();
    size_t out = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Entry& e = tweens_[i];
        if (e.alive && !e.alive()) continue;  // its target is gone
        // The first update writes the start value without counting this frame's time.
        if (!e.begun) {
            e.from = e.read ? e.read() : 0.f;
            e.begun = true;
        } else {
            e.elapsed += dt;
        }
        bool complete = e.elapsed >= e.duration;
        float t = e.duration > 0.f ? e.elapsed / e.duration : 1.f;
        // The last value is the target exactly, whatever the easing does to rounding.
        float v = complete ? e.to : e.from + (e.to - e.from) * applyEase(e.ease, t);
        if (e.write) e.write(v);
        if (complete) {
            finished_.push_back(std::move(e));
            continue;
        }
        // Survivors slide down over dropped entries, keeping their order; the test avoids moving
        // an entry onto itself.
        if (out != i) tweens_[out] = std::move(e);
        ++out;
    }
    tweens_.resize(out);
    // Callbacks run after the list is settled, so they may start new tweens.
    for (Entry& e : finished_)
        if (e.done && (!e.hasOwner || e.owner.get())) e.done();
    finished_.clear();
}

}  // namespace engine
