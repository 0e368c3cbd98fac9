// Recording: a recorded session as it sits in a file, and the file's encoding.
//
// A recording holds everything that drives a run: how the game was started (seed, frame time,
// first scene, screen, starting preferences), then, frame by frame, what came in before each
// frame (input, ad clicks, play-script actions, a changed frame time) and, every few frames and at
// the end, the state the run reached (world checksum entries and preferences, as changes since the
// previous checkpoint). Replaying it runs the same session and compares the state at each
// checkpoint.
//
// The file, all numbers little-endian:
//   "SNAPMREC", u32 format version, u16 length + build version text   (read before anything else)
//   chunks: u8 type, u32 payload length, payload, u32 CRC-32 of type, length and payload
//     'H' header   'E' events before a frame   'F' a run of frames   'C' checkpoint   'Z' end
// Every chunk names the frame it belongs to, so a reader checks that they follow each other and
// refuses a damaged file at the frame where the damage is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world_checksum.h"
#include "engine/input/input_event.h"
#include "engine/prefs/pref_value.h"

namespace app {

// One thing that happened between two frames.
struct RecordedEvent {
    enum class Kind : uint8_t {
        Input,      // an injection into the input service
        AdClick,    // a click offered to the ad service first (position in the ads' reference pixels)
        AdKey,      // a key offered to a full-screen ad
        SetPref,    // a play script's "set pref"
        TimeScale,  // a play script's "timescale"
        Call,       // a play script's "call Type.operation"
        LoadScene,  // a play script's "load SCENE"
        FrameTime,  // the frames from here on run this long (seconds of real time)
        Count
    };
    Kind kind = Kind::Input;
    engine::InputEvent input;
    float x = 0.f, y = 0.f;  // AdClick position, or the TimeScale / FrameTime value in x
    std::string text;        // SetPref key, Call operation, LoadScene scene
    engine::PrefValue pref;

    static RecordedEvent of(Kind kind, std::string text = {}) {
        RecordedEvent e;
        e.kind = kind;
        e.text = std::move(text);
        return e;
    }
    static RecordedEvent at(Kind kind, float x, float y = 0.f) {
        RecordedEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        return e;
    }
    static RecordedEvent setPref(std::string key, engine::PrefValue value) {
        RecordedEvent e = of(Kind::SetPref, std::move(key));
        e.pref = value;
        return e;
    }

    bool operator==(const RecordedEvent&) const = default;
};

using PrefEntries = std::vector<std::pair<std::string, engine::PrefValue>>;

struct RecordingHeader {
    std::string build;  // the game's version that made it
    uint64_t seed = 1;
    float dt = 1.f / 60.f;          // the first frames' frame time
    uint32_t checkpointEvery = 60;  // frames between checkpoints
    std::string scene;              // the first scene; empty for the splash
    bool offline = false;
    int32_t width = 1280, height = 720;
    bool window = false;     // recorded in a window (for messages only)
    bool freshStore = true;  // started from an empty store; else from `store`
    PrefEntries store;       // every key and value the run started with, sorted by key
};

// The state at a checkpoint, as changes since the previous one (the first against nothing).
struct CheckpointDelta {
    uint64_t total = 0;    // WorldChecksum::combine of every entry
    uint32_t entries = 0;  // how many entries the world has
    struct Changed {
        uint64_t serial = 0;
        uint64_t hash = 0;
        std::string name;  // the object's name, given when the entry is new
        bool isNew = false;
        bool operator==(const Changed&) const = default;
    };
    std::vector<Changed> changed;
    std::vector<uint64_t> removed;
    PrefEntries prefsSet;
    std::vector<std::string> prefsRemoved;
    bool operator==(const CheckpointDelta&) const = default;
};

struct RecordingChunk {
    enum class Type : uint8_t { Events = 'E', Frames = 'F', Checkpoint = 'C', End = 'Z' };
    Type type = Type::Frames;
    uint32_t frame = 0;  // Events: before this frame; Frames: the first; Checkpoint, End: after this many
    uint32_t count = 0;  // Frames: how many
    std::vector<RecordedEvent> events;
    CheckpointDelta state;
    bool operator==(const RecordingChunk&) const = default;
};

struct Recording {
    static constexpr uint32_t kFormatVersion = 1;
    // The largest file `read` takes, far above what a session records (700 frames take 60 KB).
    static constexpr uint64_t kMaxRecordingBytes = 256ull << 20;
    RecordingHeader header;
    std::vector<RecordingChunk> chunks;  // ends with the End chunk
    uint32_t frames = 0;                 // frames in all

    // Reads and checks a whole file: anything but a regular file, a file over kMaxRecordingBytes,
    // another format version or build, a truncated or damaged
    // chunk, frames out of order, a value out of its range are refused with a message naming the
    // file and the frame.
    static std::optional<Recording> read(const std::filesystem::path& path, std::string& error);
    static std::optional<Recording> decode(const std::string& bytes, const std::string& name,
                                           std::string& error);
    // The bytes of a whole recording.
    std::string encode() const;
    bool write(const std::filesystem::path& path, std::string& error) const;

    // The pieces of the file, for a recorder that writes as it goes.
    static std::string encodeStart(const RecordingHeader& header);
    static std::string encodeChunk(const RecordingChunk& chunk);
};

}  // namespace app
