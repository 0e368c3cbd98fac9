// Tween: animates a float (an image's fill amount, a slider, anything with a setter) from its
// current value to a target over a duration of scaled time, then calls back once.
//
// The tween system is an EngineSystem; tweens advance after the frame updates. A tween whose
// target is destroyed stops silently, and its callback is skipped when its owner is gone.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace engine {

enum class Ease { Linear, OutQuad, InOutQuad };

// The easing used when a caller does not choose one.
inline constexpr Ease kDefaultEase = Ease::InOutQuad;

float applyEase(Ease ease, float t);

class Tween : public EngineSystem {
  public:
    using Id = uint32_t;

    Tween();
    ~Tween() override;
    static Tween* instance();

    // Generic form: `read` gives the start value when the tween begins, `write` receives each value;
    // `alive` says whether the animated thing still exists.
    Id value(std::function<float()> read, std::function<void(float)> write, std::function<bool()> alive,
             float target, float duration, Ease ease = kDefaultEase);
    // The fill amount of an image.
    Id fillAmount(Ref<Image> image, float target, float duration, Ease ease = kDefaultEase);
    // Runs once when tween `id` completes, unless `owner` has been destroyed by then.
    void onComplete(Id id, Ref<Component> owner, std::function<void()> callback);
    void cancel(Id id);
    bool running(Id id) const;
    size_t count() const { return tweens_.size(); }

    void update() override;
    void sceneUnloading() override { tweens_.clear(); }

  private:
    struct Entry {
        Id id;
        std::function<float()> read;
        std::function<void(float)> write;
        std::function<bool()> alive;
        float from = 0.f, to = 0.f, duration = 0.f, elapsed = 0.f;
        bool begun = false;
        Ease ease = kDefaultEase;
        Ref<Component> owner;
        bool hasOwner = false;
        std::function<void()> done;
    };
    std::vector<Entry> tweens_;
    std::vector<Entry> finished_;
    Id next_ = 1;
};

}  // namespace engine
