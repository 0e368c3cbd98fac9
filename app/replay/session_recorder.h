// SessionRecorder: writes a recording of the running session as it plays (--record FILE).
//
// It sits where input enters: the input service reports every injection to it (window events,
// touches, the gamepad, play scripts and the autoplay bot alike), and the app reports what reaches
// the game beside the input service (clicks and keys an ad on screen takes, play-script actions)
// through recordAction. As the last engine system it closes each frame: the frame's events and
// frame time go to the file, and every `checkpointEvery` frames the world checksum entries and
// the preferences, as changes since the last checkpoint. finish() writes the final state.
//
// Input that arrives while a frame runs is recorded for the next frame, where queued input (keys,
// touches) takes effect anyway; input that acts at once (an axis) would change the running frame,
// which a replay cannot repeat, so the recorder warns once. Every loop of the app injects between
// frames.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/replay/recording.h"
#include "app/replay/session_state.h"
#include "engine/core/engine.h"
#include "engine/core/engine_system.h"
#include "engine/input/input_event.h"

namespace app {

class SessionRecorder : public engine::EngineSystem, public engine::InputTap {
  public:
    // Starts recording `engine` into `path` (before its first frame): writes the header and joins
    // the engine's systems. Null with a message when the file cannot be written.
    static std::unique_ptr<SessionRecorder> start(engine::Engine& engine, const std::filesystem::path& path,
                                                  RecordingHeader header, std::string& error);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Writes what came after the last frame and the final state, and stops recording. False with
    // a message when the file could not be written.
    bool finish(std::string& error);
    // The recorder running now, or null.
    static SessionRecorder* active();

    void note(const RecordedEvent& event);
    void onInput(const engine::InputEvent& event) override;
    void endOfFrame() override;

    uint32_t frames() const { return framesDone_; }

  private:
    SessionRecorder(engine::Engine& engine, std::filesystem::path path, RecordingHeader header);
    void flushRun();
    void write(const RecordingChunk& chunk);
    void writeState(RecordingChunk::Type type);

    engine::Engine& engine_;
    std::filesystem::path path_;
    RecordingHeader header_;
    std::ofstream out_;
    uint64_t startFrame_ = 0;
    uint32_t framesDone_ = 0;
    uint32_t runStart_ = 0, runLength_ = 0;
    float dt_ = 0.f;
    struct Pending {
        uint32_t frame;
        RecordedEvent event;
    };
    std::vector<Pending> pending_;
    RecordingChunk events_;  // reused for each frame's events
    SessionState state_;
    engine::WorldChecksum checksum_;
    std::vector<engine::ObjectHash> entries_;
    std::vector<const engine::Object*> objects_;
    bool finished_ = false;
    bool warnedInFrame_ = false;
};

// Reports an event that reaches the game beside the input service to the running recorder; does
// nothing when none runs.
void recordAction(const RecordedEvent& event);

}  // namespace app
