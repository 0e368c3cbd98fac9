/*
 * Turns a running session into chunks, written as the frames go by. Events reach note() through
 * the input tap or recordAction and wait in pending_ with the number of the frame they come
 * before; endOfFrame writes those that are due, then counts the frame into a run. Frames without
 * events share a run, so flushRun has to close it before another kind of chunk goes out. start()
 * registers the recorder with the engine, the input service and `current`, and finish() undoes all
 * three.
 */
#include "app/replay/session_recorder.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"

namespace app {

namespace {
SessionRecorder* current = nullptr;

// Compares bits, not values: a replay needs the exact frame time, and == would take 0 and -0 as
// equal and a NaN as different from itself.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Events that act at once rather than at the next frame's start: made while a frame runs, they
// change that frame, which a replay (feeding them before the next one) cannot do.
bool actsAtOnce(const RecordedEvent& e) {
    using K = engine::InputEvent::Kind;
    if (e.kind != RecordedEvent::Kind::Input) return e.kind != RecordedEvent::Kind::FrameTime;
    return e.input.kind == K::ScriptAxis || e.input.kind == K::GamepadAxis ||
           e.input.kind == K::ClearScriptAxes || e.input.kind == K::ReleaseAll ||
           e.input.kind == K::ScreenSize;
}
}  // namespace

SessionRecorder* SessionRecorder::active() {
    return current;
}

void recordAction(const RecordedEvent& event) {
    if (current) current->note(event);
}

SessionRecorder::SessionRecorder(engine::Engine& engine, std::filesystem::path path, RecordingHeader header)
    : engine_(engine), path_(std::move(path)), header_(std::move(header)) {
    events_.type = RecordingChunk::Type::Events;
    pending_.reserve(64);
}

std::unique_ptr<SessionRecorder> SessionRecorder::start(engine::Engine& engine,
                                                        const std::filesystem::path& path,
                                                        RecordingHeader header, std::string& error) {
    std::unique_ptr<SessionRecorder> r(new SessionRecorder(engine, path, std::move(header)));
    r->out_.open(path, std::ios::binary | std::ios::trunc);
    const std::string start = Recording::encodeStart(r->header_);
    r->out_.write(start.data(), static_cast<std::streamsize>(start.size()));
    r->out_.flush();
    if (!r->out_) {
        error = path.string() + ": cannot write the recording";
        return nullptr;
    }
    r->startFrame_ = engine.time().frameCount;
    // Starting from the header's frame time, the first frame brings a FrameTime event only if it
    // ran at a different one.
    r->dt_ = r->header_.dt;
    engine.addSystem(r.get());
    if (engine::Input* input = engine::Input::instance()) input->setTap(r.get());
    current = r.get();
    engine::Log::info("recording the session into ", path.string());
    return r;
}

// Finishing reads the engine's state and leaves its systems, so the engine must still exist here
// unless finish() was called before.
SessionRecorder::~SessionRecorder() {
    if (!finished_) {
        std::string error;
        if (!finish(error)) engine::Log::error(error);
    }
}

void SessionRecorder::note(const RecordedEvent& event) {
    // Input that arrives while a frame runs is seen by the next one.
    const engine::TimeState& t = engine_.time();
    // With startFrame_ 100 and a frameCount of 107, an event between frames belongs to frame 7,
    // and one that comes while a frame runs to frame 8.
    const auto frame = static_cast<uint32_t>(t.frameCount - startFrame_ + (t.inFrame ? 1 : 0));
    if (t.inFrame && actsAtOnce(event) && !warnedInFrame_) {
        warnedInFrame_ = true;
        engine::Log::warning("recording: input that acts at once arrived while frame ", frame - 1,
                             " ran; the replay gives it to frame ", frame,
                             " and may diverge there (inject between frames)");
    }
    pending_.push_back({frame, event});
}

void SessionRecorder::onInput(const engine::InputEvent& event) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Input;
    e.input = event;
    note(e);
}

void SessionRecorder::write(const RecordingChunk& chunk) {
    const std::string bytes = Recording::encodeChunk(chunk);
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SessionRecorder::flushRun() {
    if (runLength_ == 0) return;
    RecordingChunk run;
    run.type = RecordingChunk::Type::Frames;
    run.frame = runStart_;
    run.count = runLength_;
    write(run);
    runStart_ += runLength_;
    runLength_ = 0;
}

void SessionRecorder::writeState(RecordingChunk::Type type) {
    checksum_.collect(engine_, entries_, &objects_);
    RecordingChunk c;
    c.type = type;
    c.frame = framesDone_;
    c.state = state_.diff(entries_, objects_, engine::Prefs::store().entries());
    write(c);
    // Hands the file so far to the system, so a session that dies later still leaves its chunks up
    // to this checkpoint.
    out_.flush();
}

// The frame has already run, yet its events must stand before it in the file, so it joins a run
// only after they are written. With checkpointEvery 60 and one event before frame 10, the chunks
// are frames 0 to 9, the event, frames 10 to 59, then the checkpoint after 60.
void SessionRecorder::endOfFrame() {
    if (finished_) return;
    const uint32_t frame = framesDone_;
    events_.events.clear();
    const float dt = engine_.time().unscaledDeltaTime;
    if (!sameBits(dt, dt_)) {
        RecordedEvent e;
        e.kind = RecordedEvent::Kind::FrameTime;
        e.x = dt;
        events_.events.push_back(e);
        dt_ = dt;
    }
    size_t kept = 0;
    for (Pending& p : pending_) {
        if (p.frame <= frame)
            events_.events.push_back(std::move(p.event));
        else
            pending_[kept++] = std::move(p);
    }
    pending_.resize(kept);
    if (!events_.events.empty()) {
        flushRun();
        events_.frame = frame;
        write(events_);
    }
    ++runLength_;
    ++framesDone_;
    if (framesDone_ % header_.checkpointEvery == 0) {
        flushRun();
        writeState(RecordingChunk::Type::Checkpoint);
    }
}

bool SessionRecorder::finish(std::string& error) {
    if (finished_) return true;
    flushRun();
    // Events after the last frame still affect the final state, so they go before it, under the
    // number of a frame that never runs.
    if (!pending_.empty()) {
        events_.events.clear();
        for (Pending& p : pending_)
            events_.events.push_back(std::move(p.event));
        pending_.clear();
        events_.frame = framesDone_;
        write(events_);
    }
    writeState(RecordingChunk::Type::End);
    out_.close();
    finished_ = true;
    if (engine::Input* input = engine::Input::instance()) input->setTap(nullptr);
    engine_.removeSystem(this);
    if (current == this) current = nullptr;
    // A failed stream stays failed, so this one test after close() covers the earlier writes too.
    if (!out_) {
        error = path_.string() + ": cannot write the recording";
        return false;
    }
    engine::Log::info("recording written: ", path_.string(), " (", framesDone_, " frames)");
    return true;
}

}  // namespace app
