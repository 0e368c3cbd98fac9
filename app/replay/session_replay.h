// SessionReplay: plays a recording again (--replay FILE) and checks that it ends where the
// recorded session ended.
//
// The game is started as the recording says (seed, frame time, first scene, screen, ads, and the
// starting preferences in a memory store, so the player's own store is never touched). Before each
// frame the replay feeds the recorded events into the same places they first entered (the input
// service, the ad service, the play-script actions); as the last engine system it compares the
// world checksum entries and the preferences at every checkpoint, and after the last frame the
// final state. The first difference stops it, naming the frame and the first object and key that
// differ. The frame loop is the caller's: headless (runHeadless) or a window's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/replay/recording.h"
#include "app/replay/session_state.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"

namespace app {

// Calls the registered operation `operation` ("Type.operation") on the first active component of
// its type, in scene order, as a play script's "call" does. False with the reason otherwise.
bool callOperation(engine::Engine& engine, const std::string& operation, std::string& why);

class SessionReplay : public engine::EngineSystem {
  public:
    SessionReplay(Recording recording, std::string name);
    ~SessionReplay() override;
    SessionReplay(const SessionReplay&) = delete;
    SessionReplay& operator=(const SessionReplay&) = delete;

    // The options of the recorded session, on top of `base` (its window, log and size stay).
    AppOptions options(AppOptions base) const;
    // Before the first scene starts: fills the store with the recorded starting values and joins
    // the engine's systems.
    void attach(engine::Engine& engine);

    // Feeds what comes before the next frame; `dt` is that frame's time. False once every frame
    // has run (the events after the last frame are fed then) or the replay has diverged.
    bool beforeFrame(float& dt);
    // Runs every frame without a window, as fast as it goes, until the end or Ctrl-C.
    void runHeadless();
    // After the last frame: compares the final state. True when the replay ended where the
    // recording did; `report` says what was checked or where it diverged.
    bool finish(std::string& report);

    bool diverged() const { return !failure_.empty(); }
    uint32_t framesRun() const { return framesDone_; }
    void endOfFrame() override;

  private:
    void feed(const RecordedEvent& event);
    // Compares the engine with the recorded state `delta` brings; false (with failure_) when it differs.
    bool check(const CheckpointDelta& delta);

    Recording recording_;
    std::string name_;
    engine::Engine* engine_ = nullptr;
    size_t next_ = 0;       // the next chunk
    uint32_t runLeft_ = 0;  // frames left in the current run
    uint32_t framesDone_ = 0;
    uint32_t lastMatched_ = 0;
    uint32_t checkpoints_ = 0;
    float dt_;
    SessionState state_;
    engine::WorldChecksum checksum_;
    std::vector<engine::ObjectHash> entries_;
    std::string failure_;
};

}  // namespace app
