// ClipPlayer: the simple clip player for scenery and scripted moves.
//
// It holds named clips ("Take 001"), each with a length, a playback speed and a loop flag, and plays
// one at a time; a clip may carry a transform clip, which then moves the object while it plays, and
// its events call registered operations on a component of the same object. The renderer reads the
// current clip and its normalised time to pose a model.
//
// When it starts, it plays its default clip (the first one unless `defaultClip` names another) if
// `playAutomatically` is set. Time advances in update(), on scaled frame time times the clip's speed;
// a disabled player is frozen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/transform_clip.h"
#include "engine/core/component.h"

namespace engine {

struct Operation;

class ClipPlayer : public Component {
  public:
    struct Clip {
        std::string name;
        float length = 1.f;  // seconds (a transform clip's own length when it has one and this is 0)
        float speed = 1.f;   // playback speed of this clip
        bool loop = true;
        std::shared_ptr<const TransformClip> motion;  // optional
    };

    std::vector<Clip> clips;
    std::string defaultClip;  // empty: the first clip
    bool playAutomatically = true;

    // Adds (or replaces) a clip; returns it so the caller can set its speed.
    Clip& addClip(std::string name, float length, bool loop = true);
    Clip& addClip(std::string name, std::shared_ptr<const TransformClip> motion);
    // The clip called `name`, or null. `clip("Take 001")->speed = 0.3f` slows it.
    Clip* clip(std::string_view name);
    const Clip* clip(std::string_view name) const;
    // Sets the playback speed of a clip; false when there is no such clip.
    bool setSpeed(std::string_view name, float speed);

    // Plays the default clip / a named clip from its start. Unknown names do nothing.
    void play();
    bool play(std::string_view name);
    // Stops and rewinds.
    void stop();
    bool isPlaying() const { return current_ >= 0 && playing_; }
    bool isPlaying(std::string_view name) const;
    // Name of the clip playing (or last played), empty if none.
    const std::string& currentClip() const;
    // Time in the current clip as a fraction of its length (0..1 for a clip that does not loop).
    float normalizedTime() const;

    // Advances by `dt` seconds of frame time; update() calls this with Time::deltaTime().
    void advance(float dt);

    void start() override;
    void update() override;

  private:
    float lengthOf(const Clip& c) const;
    void fire(const TransformClip& motion, float from, float to, bool includeStart);

    // Operations of the events already passed, looked up once. The motions are held by `clips`.
    struct EventLink {
        const TransformClip* motion;
        const ClipEvent* event;
        std::string operation;  // guards against a replaced clip reusing an address
        const Operation* op;
        bool reported;
    };
    std::vector<EventLink> links_;
    int current_ = -1;
    bool playing_ = false;
    bool fresh_ = false;
    float time_ = 0.f;
    uint32_t generation_ = 0;
};

}  // namespace engine
