/*
 * Drives an engine from a recording's chunks and compares the outcome. After attach, the caller
 * alternates beforeFrame, which feeds events until it opens a run of frames, with the engine's own
 * frame, at whose end endOfFrame counts it and checks a checkpoint that is due; finish() comes
 * last. next_ and runLeft_ are the position in the recording, and state_ holds what the recording
 * says, not what the engine has. A failed check sets failure_, after which beforeFrame refuses to
 * go on.
 */
#include "app/replay/session_replay.h"

#include "app/headless_loop.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/kits/ads/ad_service.h"
#include "engine/prefs/prefs.h"

namespace app {

bool callOperation(engine::Engine& engine, const std::string& operation, std::string& why) {
    const engine::Operation* op = engine::OperationRegistry::find(operation);
    if (!op) {
        why = "no operation named " + operation + " is registered";
        return false;
    }
    engine::Component* target = nullptr;
    // The walk only finds the component; the operation is called after it, so what it creates or
    // destroys cannot disturb the walk.
    engine.world().forEachActive([&](engine::Object& o) {
        for (auto& c : o.components())
            if (!c->destroyed() && op->matches(*c)) {
                target = c.get();
                return true;
            }
        return false;
    });
    if (!target) {
        why = "no active " + op->type + " in the scene";
        return false;
    }
    engine::OperationRegistry::call(*op, *target);
    return true;
}

// dt_ reads the header from recording_ because the parameter has been moved from by then, so
// recording_ must stay declared before dt_.
SessionReplay::SessionReplay(Recording recording, std::string name)
    : recording_(std::move(recording)), name_(std::move(name)), dt_(recording_.header.dt) {}

SessionReplay::~SessionReplay() {
    // The engine may be gone by now (the app owns it); finish() leaves its systems.
}

AppOptions SessionReplay::options(AppOptions base) const {
    const RecordingHeader& h = recording_.header;
    base.seed = h.seed;
    base.dt = h.dt;
    base.scene = h.scene;
    base.offline = h.offline;
    base.width = h.width;
    base.height = h.height;
    base.fresh = true;  // the recorded store goes into memory; the player's store stays as it is
    base.prefsPath.clear();
    // The recording sets the length of the run, so limits on frames or seconds in `base` are
    // dropped.
    base.frames.reset();
    base.seconds.reset();
    base.realtime = false;
    return base;
}

void SessionReplay::attach(engine::Engine& engine) {
    engine_ = &engine;
    for (const auto& [key, value] : recording_.header.store)
        engine::Prefs::store().set(key, value);
    engine.addSystem(this);
}

void SessionReplay::feed(const RecordedEvent& e) {
    switch (e.kind) {
        case RecordedEvent::Kind::Input:
            if (engine::Input* input = engine::Input::instance()) input->apply(e.input);
            break;
        case RecordedEvent::Kind::AdClick:
            if (auto* ads = engine::ads::AdService::instance()) ads->handleClick(e.x, e.y);
            break;
        case RecordedEvent::Kind::AdKey:
            if (auto* ads = engine::ads::AdService::instance()) ads->handleKey();
            break;
        case RecordedEvent::Kind::SetPref:
            engine::Prefs::store().set(e.text, e.pref);
            break;
        case RecordedEvent::Kind::TimeScale:
            engine::Time::setTimeScale(e.x);
            break;
        case RecordedEvent::Kind::Call: {
            std::string why;
            // A call that fails does not stop the replay; if that changes the outcome, a later
            // state check shows it.
            if (!callOperation(*engine_, e.text, why))
                engine::Log::warning("replay: frame ", framesDone_, ": call ", e.text, ": ", why);
            break;
        }
        case RecordedEvent::Kind::LoadScene:
            engine_->scenes().load(e.text);
            break;
        case RecordedEvent::Kind::FrameTime:
            dt_ = e.x;
            break;
        case RecordedEvent::Kind::Count:
            break;
    }
}

bool SessionReplay::beforeFrame(float& dt) {
    if (!engine_ || diverged()) return false;
    const std::vector<RecordingChunk>& chunks = recording_.chunks;
    // Between runs, reads chunks up to the next run. For the events of frame 10 followed by a run
    // of 50, one call feeds the events, sets runLeft_ to 50 and leaves it at 49; the next 49 calls
    // skip the loop.
    while (runLeft_ == 0) {
        if (next_ >= chunks.size()) return false;
        const RecordingChunk& c = chunks[next_];
        if (c.type == RecordingChunk::Type::Events) {
            for (const RecordedEvent& e : c.events)
                feed(e);
        } else if (c.type == RecordingChunk::Type::Frames) {
            runLeft_ = c.count;
        } else if (c.type == RecordingChunk::Type::End) {
            // next_ stays on the End chunk, so further calls return false again and finish() finds
            // the final state there.
            return false;
        }
        // A checkpoint is compared by endOfFrame, right after the frame it follows.
        ++next_;
    }
    --runLeft_;
    dt = dt_;
    return true;
}

void SessionReplay::endOfFrame() {
    ++framesDone_;
    const std::vector<RecordingChunk>& chunks = recording_.chunks;
    // The recorder writes a checkpoint straight after the run it follows, so it can be due only
    // when that run is used up. It is compared now, before the next frame's events are fed and
    // change the state.
    if (runLeft_ == 0 && next_ < chunks.size() && chunks[next_].type == RecordingChunk::Type::Checkpoint &&
        chunks[next_].frame == framesDone_) {
        if (check(chunks[next_].state)) {
            lastMatched_ = framesDone_;
            ++checkpoints_;
        }
        ++next_;
    }
}

bool SessionReplay::check(const CheckpointDelta& delta) {
    std::string why;
    // The delta goes in before the comparison and holds only changes, so leaving one out would
    // spoil the later checks as well.
    if (!state_.apply(delta, why)) {
        failure_ = name_ + ": corrupt checkpoint after frame " + std::to_string(framesDone_) + ": " + why;
        return false;
    }
    checksum_.collect(*engine_, entries_);
    const uint64_t total = engine::WorldChecksum::combine(entries_);
    std::optional<std::string> difference =
        state_.compare(*engine_, entries_, engine::Prefs::store().entries());
    if (!difference && total == delta.total) return true;
    // lastMatched_ 0 can mean "none" because a checkpoint follows at least one frame. With
    // checkpoints every 60 frames and a lasting drift from frame 130 on, the message names frame
    // 180 and says that frame 120 still matched.
    failure_ = name_ + ": the replay diverged by frame " + std::to_string(framesDone_) +
               (lastMatched_ > 0 ? " (frame " + std::to_string(lastMatched_) + " still matched)"
                                 : " (no earlier checkpoint)") +
               ": " + difference.value_or("the world checksum differs");
    return false;
}

void SessionReplay::runHeadless() {
    float dt = dt_;
    // Ctrl-C ends it early; finish() then says how far it got.
    while (!interrupted() && beforeFrame(dt))
        engine_->frame(dt);
}

bool SessionReplay::finish(std::string& report) {
    if (engine_) engine_->removeSystem(this);
    if (!diverged()) {
        const std::vector<RecordingChunk>& chunks = recording_.chunks;
        // Standing on the End chunk shows that the events after the last frame were fed too. The
        // recorded final state includes their effect, so it is compared only then.
        if (framesDone_ != recording_.frames || next_ >= chunks.size() ||
            chunks[next_].type != RecordingChunk::Type::End) {
            failure_ = name_ + ": the replay stopped after frame " + std::to_string(framesDone_) + " of " +
                       std::to_string(recording_.frames);
        } else if (check(chunks[next_].state)) {
            report = name_ + ": replayed " + std::to_string(framesDone_) + " frames; the world (" +
                     std::to_string(state_.objectCount()) + " entries) and the store (" +
                     std::to_string(state_.keyCount()) + " keys) match the recording at " +
                     std::to_string(checkpoints_) + " checkpoints and at the end";
            return true;
        }
    }
    report = failure_;
    return false;
}

}  // namespace app
