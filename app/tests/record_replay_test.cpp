// Record and replay: a played level recorded by the game replays to the same world and store, a
// changed input makes the replay diverge at the checkpoint after it, and recordings of another
// version, cut short or damaged are refused at the frame where the damage is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_options.h"
#include "app/replay/recording.h"
#include "app/replay/session_state.h"
#include "engine/core/engine.h"

namespace fs = std::filesystem;

namespace {

// Outcome of one game process: its exit status, and what it wrote to stdout and stderr together.
// The status stays -1 unless the process exits normally, so a run that never got that far cannot
// be taken for success.
struct GameRun {
    int status = -1;
    std::string log;
};

// Runs the game in `dir` with `args`, as a player's shell would.
GameRun snapmire(const fs::path& dir, const std::string& args) {
    // The game works inside `dir`, so bare names such as played.rec and log.txt land in the test's
    // own directory. Stdout is redirected before stderr is joined to it; in the other order stderr
    // would miss the log.
    const std::string command =
        "cd '" + dir.string() + "' && '" SNAPMIRE_EXECUTABLE "' " + args + " > log.txt 2>&1";
    // This is a wait status, not an exit code: on Linux an exit with 1 arrives as 256, which is
    // why it is decoded below before any test compares it.
    const int status = std::system(command.c_str());
    // The shell has returned by now, so the log is complete. The next run in the same directory
    // overwrites log.txt, so the text is kept in the result.
    std::ifstream in(dir / "log.txt");
    GameRun run;
    run.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Builds the path from the source directory, because the game runs in a temporary directory where
// a bare script name would not be found.
fs::path scriptPath(const char* name) {
    return fs::path(SNAPMIRE_SOURCE_DIR) / "app/tests/replay" / name;
}

// Gives a test an empty directory of its own for recordings and logs, and removes it afterwards.
class RecordReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test name does
        // the same for tests within one process.
        dir = fs::temp_directory_path() / ("snapmire-replay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a run that was killed may have left a directory of this name.
        // Removing one that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this after a failed assertion or a skip as well, so the files go in those
    // cases too.
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Three runs for each script: record it, replay the untouched file (status 0), then replay a file
// with one input changed (status 1). Both scripts share the directory, so the second overwrites
// the first one's played.rec.
TEST_F(RecordReplayTest, PlayedLevelsReplayToTheSameStateAndAFlippedAxisDivergesAtItsCheckpoint) {
    for (const char* script : {"beach1_played.txt", "water1_played.txt"}) {
        SCOPED_TRACE(script);
        GameRun recorded = snapmire(
            dir, "--headless --fresh --script '" + scriptPath(script).string() + "' --record played.rec");
        // The Water run draws its last frames offscreen; a machine without any renderer cannot.
        if (recorded.status != 0 && recorded.log.find("renderer") != std::string::npos)
            GTEST_SKIP() << recorded.log;
        ASSERT_EQ(recorded.status, 0) << recorded.log;

        // No script and no --fresh here: the inputs and the starting store have to come from the
        // recording itself.
        GameRun replayed = snapmire(dir, "--replay played.rec");
        EXPECT_EQ(replayed.status, 0) << replayed.log;
        // Status 0 alone would not show that anything was compared, so the message is checked too.
        EXPECT_NE(replayed.log.find("match the recording"), std::string::npos) << replayed.log;

        // Turn one steering axis the other way, at a frame whose next frame is no checkpoint, so the
        // move it makes shows at the checkpoint after it.
        std::string error;
        auto recording = app::Recording::read(dir / "played.rec", error);
        ASSERT_TRUE(recording) << error;
        const uint32_t every = recording->header.checkpointEvery;
        uint32_t flippedAt = 0;
        bool flipped = false;
        // Finds the first usable axis event. With a checkpoint every 60 frames, events before
        // frame 59 are passed over because frame 60 follows at once, while events before frame 58
        // or frame 60 qualify.
        for (app::RecordingChunk& c : recording->chunks) {
            if (flipped || c.type != app::RecordingChunk::Type::Events || (c.frame + 1) % every == 0)
                continue;
            for (app::RecordedEvent& e : c.events)
                if (e.kind == app::RecordedEvent::Kind::Input &&
                    e.input.kind == engine::InputEvent::Kind::ScriptAxis && e.input.value != 0.f) {
                    // The sign is turned on a value that is not zero, since negating 0 would leave
                    // the input equal to the old one and nothing could diverge.
                    e.input.value = -e.input.value;
                    flippedAt = c.frame;
                    flipped = true;
                    // This leaves just the inner loop; `flipped` makes the outer loop pass over
                    // the remaining chunks, so exactly one event changes.
                    break;
                }
        }
        ASSERT_TRUE(flipped);
        // Writing encodes the changed chunks anew, so the file is still well formed and the
        // difference has to be found by playing it, not by the file checks.
        ASSERT_TRUE(recording->write(dir / "flipped.rec", error)) << error;
        // Integer division finds the next multiple strictly after the flip. With a checkpoint
        // every 60 frames, a flip at 130 gives (2 + 1) * 60 = 180. A flip at 120 also gives 180,
        // because the checkpoint at 120 comes before that frame's events.
        const uint32_t checkpoint = (flippedAt / every + 1) * every;
        // The recording has to reach past that checkpoint, or the replay would have no regular
        // checkpoint there to report.
        ASSERT_LT(checkpoint, recording->frames);

        GameRun diverged = snapmire(dir, "--replay flipped.rec");
        EXPECT_EQ(diverged.status, 1) << diverged.log;
        // The space after the number keeps frame 60 from matching a message about frame 600.
        EXPECT_NE(diverged.log.find("diverged by frame " + std::to_string(checkpoint) + " "),
                  std::string::npos)
            << "flipped before frame " << flippedAt << ":\n"
            << diverged.log;
        EXPECT_NE(diverged.log.find("differs"), std::string::npos) << diverged.log;
    }
}

// Records `script` headless into `name` in `dir`, replays it and expects the same state at its end.
void expectReplaysAlike(const fs::path& dir, const fs::path& script, const std::string& name) {
    GameRun recorded =
        snapmire(dir, "--headless --fresh --script '" + script.string() + "' --record " + name);
    ASSERT_EQ(recorded.status, 0) << recorded.log;
    GameRun replayed = snapmire(dir, "--replay " + name);
    EXPECT_EQ(replayed.status, 0) << replayed.log;
    EXPECT_NE(replayed.log.find("match the recording"), std::string::npos) << replayed.log;
}

// The menus worked by the gamepad alone: its buttons go through the input service like a
// controller's, so the run records and replays to the same screens, store and level.
TEST_F(RecordReplayTest, AGamepadRunThroughTheMenusReplaysToTheSameState) {
    expectReplaysAlike(
        dir, fs::path(SNAPMIRE_SOURCE_DIR) / "app/tests/scripts/played/pad_menu_into_beach_level_1.txt",
        "pad.rec");
}

// A paused level: its recording draws every frame (the paused ones from the kept view), its
// replay none, and the two end in the same state.
TEST_F(RecordReplayTest, APausedLevelReplaysToTheSameStateWhetherItsFramesWereDrawnOrNot) {
    expectReplaysAlike(dir, scriptPath("beach1_paused.txt"), "paused.rec");
}

// The start screen drawn while its button pulses (most frames drawn in part) and its replay drawn
// not at all end in the same state.
TEST_F(RecordReplayTest, TheStartScreenReplaysToTheSameStateWhetherItsFramesWereDrawnOrNot) {
    expectReplaysAlike(dir, scriptPath("start_screen_pulse.txt"), "start.rec");
}

// A small recording: events before frame 0, ten frames, a checkpoint, events before frame 10,
// five frames, the end.
app::Recording sampleRecording() {
    app::Recording r;
    // The sample carries the running build's own version, because decoding refuses a recording
    // made by another build.
    r.header.build = app::versionText();
    r.header.store = {{"TotalCoins", engine::PrefValue::ofInt(250)}};
    using Chunk = app::RecordingChunk;
    app::RecordedEvent axis;
    axis.input = {engine::InputEvent::Kind::ScriptAxis, 1, false, 0, {0.f, 0.f}, 0.5f};
    // The fields run type, frame, length of the run, events, state. The length is 0 except in the
    // two Frames chunks. A later case turns the first event here into a key with a bad code.
    Chunk events0{Chunk::Type::Events,
                  0,
                  0,
                  {axis, app::RecordedEvent::setPref("env", engine::PrefValue::ofInt(1))},
                  {}};
    // Ten frames from frame 0 cover 0 to 9, so the next chunk has to belong to frame 10.
    Chunk frames0{Chunk::Type::Frames, 0, 10, {}, {}};
    Chunk checkpoint{Chunk::Type::Checkpoint, 10, 0, {}, {}};
    checkpoint.state.entries = 1;
    checkpoint.state.changed = {{7, 0x1234, "Player", true}};
    checkpoint.state.prefsSet = {{"env", engine::PrefValue::ofInt(1)}};
    Chunk events10{Chunk::Type::Events,
                   10,
                   0,
                   {app::RecordedEvent::of(app::RecordedEvent::Kind::Call, "manage.instremove")},
                   {}};
    Chunk frames10{Chunk::Type::Frames, 10, 5, {}, {}};
    // The end sits at 10 + 5 = 15, the same number as `frames` below. It lists no changes, yet its
    // entry count stays 1: the object from the checkpoint is still there.
    Chunk end{Chunk::Type::End, 15, 0, {}, {}};
    end.state.entries = 1;
    // The order is part of the format, and the tests pick chunks by position. Error messages count
    // the header as chunk 0, so `chunks[3]` is reported as chunk 4.
    r.chunks = {events0, frames0, checkpoint, events10, frames10, end};
    r.frames = 15;
    return r;
}

// Where each chunk of the sample's file starts (index 0: the header chunk, after the version).
std::vector<size_t> chunkOffsets(const app::Recording& r) {
    app::Recording bare = r;
    bare.chunks.clear();
    std::vector<size_t> at;
    size_t headerChunk = app::Recording::encodeStart(r.header).size();
    // The header chunk does not start at byte 0: 14 fixed bytes and the build text come first, so
    // a five-letter build text puts it at 19. The format number that a test overwrites at byte 8
    // lies within those bytes.
    size_t prefix = 8 + 4 + 2 + r.header.build.size();
    at.push_back(prefix);
    size_t pos = headerChunk;
    // Sizes are summed by encoding each chunk alone. For the sample this fills entries 1 to 6, so
    // an index into the result equals the chunk number used in error messages; entry 7 is the end
    // of the file.
    for (const app::RecordingChunk& c : r.chunks) {
        at.push_back(pos);
        pos += app::Recording::encodeChunk(c).size();
    }
    at.push_back(pos);
    return at;
}

TEST(RecordingFileTest, RoundTripsAndRefusesOtherVersionsCutAndDamagedFilesAtTheirFrame) {
    const app::Recording sample = sampleRecording();
    const std::string bytes = sample.encode();
    std::string error;
    // The bytes are decoded from memory; the name serves to label the error messages.
    auto back = app::Recording::decode(bytes, "s.rec", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->chunks, sample.chunks);
    EXPECT_EQ(back->header.store, sample.header.store);
    EXPECT_EQ(back->frames, 15u);

    const std::vector<size_t> at = chunkOffsets(sample);  // header, chunks 1..6, end of file
    // Works on a copy, so the cases do not affect each other. XOR with a value other than zero is
    // certain to change the byte.
    auto flipByte = [&](size_t pos) {
        std::string b = bytes;
        b[pos] = static_cast<char>(b[pos] ^ 0x5a);
        return b;
    };
    app::Recording otherBuild = sample;
    otherBuild.header.build = "0.0.1";
    std::string otherFormat = bytes;
    otherFormat[8] = 99;
    struct Case {
        const char* what;
        std::string file;
        std::string message;
    };
    // The damage is placed by chunk offset. Cutting at `at[4] + 7` leaves a piece of the events
    // before frame 10, hence frame 10. Cutting at `at[6]` drops just the end chunk, after 10 + 5 =
    // 15 frames were read.
    const Case cases[] = {
        {"another build", otherBuild.encode(),
         "s.rec: recorded by snapmire 0.0.1 (recording format 1); this is snapmire"},
        {"another format", otherFormat, "(recording format 99)"},
        {"not a recording", "PNG....", "s.rec: not a snapmire recording"},
        {"cut inside the events before frame 10", bytes.substr(0, at[4] + 7),
         "s.rec: truncated at frame 10 (the file ends inside chunk 4)"},
        {"cut inside the first run", bytes.substr(0, at[2] + 3),
         "s.rec: truncated at frame 0 (the file ends inside chunk 2)"},
        {"cut before the end", bytes.substr(0, at[6]),
         "s.rec: truncated at frame 15 (the recording stops without its end"},
        {"a byte of the second run", flipByte(at[5] + 9),
         "s.rec: corrupt at frame 10 (chunk 5 fails its check sum)"},
        {"a byte of the checkpoint", flipByte(at[3] + 20),
         "s.rec: corrupt at frame 10 (chunk 3 fails its check sum)"},
        {"a byte of the header", flipByte(at[0] + 6),
         "s.rec: corrupt at frame 0 (chunk 0 fails its check sum)"},
        {"a chunk length beyond reason",
         [&] {
             // The lambda is called on the spot and yields the damaged bytes. The expected message
             // is about the length claimed, not about a check sum.
             std::string b = bytes;
             b[at[2] + 4] = static_cast<char>(0x7f);
             return b;
         }(),
         "s.rec: corrupt at frame 0 (chunk 2 claims"},
        {"data after the end", bytes + "x", "s.rec: corrupt after its last frame 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the message of the case before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(app::Recording::decode(c.file, "s.rec", error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }

    // Frames out of order and values out of range are refused too, even with a valid check sum.
    app::Recording skipped = sample;
    // The run before this chunk ends with frame 9, so 12 leaves a gap. Encoding does not object;
    // decoding has to.
    skipped.chunks[3].frame = 12;
    app::Recording badKey = sample;
    badKey.chunks[0].events[0].input.kind = engine::InputEvent::Kind::Key;
    badKey.chunks[0].events[0].input.code = 60000;
    for (const auto& [recording, message] :
         {std::pair{
              skipped,
              std::string("corrupt at frame 10 (chunk 4: it belongs to frame 12 where frame 10 comes next)")},
          std::pair{badKey, std::string("corrupt at frame 0 (chunk 1: a key code is out of range)")}}) {
        error.clear();
        EXPECT_FALSE(app::Recording::decode(recording.encode(), "s.rec", error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// Works on lists of object ids and hashes without a game: one state makes the deltas, the other is
// rebuilt from them and then compared with altered worlds and stores.
TEST(SessionStateTest, RebuildsTheRecordedStateFromItsChangesAndNamesTheFirstDifference) {
    using Entries = std::vector<engine::ObjectHash>;
    const std::vector<const engine::Object*> noObjects(4, nullptr);
    // Keys are listed in byte order, where capitals come before small letters; the longer list
    // further down puts "a" between these two.
    const app::PrefEntries prefs = {{"TotalCoins", engine::PrefValue::ofInt(60)},
                                    {"env", engine::PrefValue::ofInt(1)}};
    // Two checkpoints of a recorder, rebuilt on the replay's side from their changes alone.
    app::SessionState recorder, replay;
    std::string why;
    ASSERT_TRUE(replay.apply(recorder.diff({{1, 10}, {2, 20}, {3, 30}}, noObjects, prefs), why)) << why;
    // Against the first checkpoint, object 1 is the same, 2 has a new hash, 3 is gone and 4 is
    // new.
    const Entries world = {{1, 10}, {2, 21}, {4, 40}};
    // The recorder remembers what it last saw, so this delta makes sense only on top of the first
    // one; the replay has to apply both in order.
    const app::CheckpointDelta second = recorder.diff(world, noObjects, prefs);
    EXPECT_EQ(second.changed.size(), 2u);  // 2 changed, 4 new
    EXPECT_EQ(second.removed, std::vector<uint64_t>{3});
    ASSERT_TRUE(replay.apply(second, why)) << why;

    engine::Engine engine;  // names objects; this one has none
    EXPECT_FALSE(replay.compare(engine, world, prefs));
    const app::PrefEntries fewerCoins = {{"TotalCoins", engine::PrefValue::ofInt(30)},
                                         {"env", engine::PrefValue::ofInt(1)}};
    struct Case {
        const char* what;
        Entries world;
        app::PrefEntries prefs;
        std::string message;
    };
    // When several objects differ, the first is named and the others are counted: 2 and 4 differ
    // in the first case, so it says 1 more. A difference in the world and one in the store are
    // joined by a semicolon.
    const Case cases[] = {
        {"a changed object", {{1, 10}, {2, 22}, {4, 41}}, prefs, "object 2 differs (and 1 more entries)"},
        {"a missing object",
         {{1, 10}, {2, 21}},
         prefs,
         "object 4 is in the recording, and gone in the replay"},
        {"an extra object",
         {{1, 10}, {2, 21}, {4, 40}, {5, 50}},
         prefs,
         "object 5 is there, and not in the recording"},
        {"a changed key", world, fewerCoins, "the store has TotalCoins = int 30, recorded int 60"},
        {"a missing key",
         world,
         {{"env", engine::PrefValue::ofInt(1)}},
         "the store lacks TotalCoins (recorded int 60)"},
        {"an extra key",
         world,
         {{"TotalCoins", engine::PrefValue::ofInt(60)},
          {"a", engine::PrefValue::ofFloat(0.5f)},
          {"env", engine::PrefValue::ofInt(1)}},
         "the store has a = float 0.5, which the recording does not"},
        {"both",
         {{1, 11}, {2, 21}, {4, 40}},
         fewerCoins,
         "object 1 differs; the store has TotalCoins = int 30, recorded int 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty result means no difference and is turned into text, so a missed difference
        // fails with a readable message. All cases compare against the same rebuilt state.
        EXPECT_EQ(replay.compare(engine, c.world, c.prefs).value_or("(no difference)"), c.message);
    }
    // Changes that do not fit the state are a damaged recording.
    app::CheckpointDelta stray;
    stray.removed = {99};
    EXPECT_FALSE(replay.apply(stray, why));
    EXPECT_EQ(why, "it removes object 99, which it never had");
}

TEST_F(RecordReplayTest, TheGameRefusesADamagedRecordingWithoutPlayingIt) {
    std::string bytes = sampleRecording().encode();
    // Ten bytes off the end damage the end chunk but leave both runs whole, so the error names
    // frame 15.
    bytes.resize(bytes.size() - 10);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game opens it.
    std::ofstream(dir / "cut.rec", std::ios::binary) << bytes;
    GameRun run = snapmire(dir, "--replay cut.rec");
    // A refused file gives 2, apart from the 1 of a replay that diverged.
    EXPECT_EQ(run.status, 2) << run.log;
    EXPECT_NE(run.log.find("cut.rec: truncated at frame 15"), std::string::npos) << run.log;
}

TEST_F(RecordReplayTest, OnlyARegularFileOfABoundedSizeIsReadAsARecording) {
    ASSERT_EQ(mkfifo((dir / "pipe.rec").c_str(), 0600), 0);
    {
        // Sparse: over the bound without taking the disk space.
        std::ofstream big(dir / "big.rec", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(app::Recording::kMaxRecordingBytes));
        big.put('\0');
    }
    fs::create_directories(dir / "folder.rec");
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: is not a regular file"},  // used to grow without end
        {"pipe.rec", "pipe.rec: is not a regular file"},    // used to wait for a writer for ever
        {"big.rec", "big.rec: is 256 MB, more than a recording may be (256 MB)"},
        {"folder.rec", "folder.rec: is a folder, not a recording"},
        {"missing.rec", "missing.rec: cannot read the recording (No such file or directory)"},
    };
    for (const Case& c : cases) {
        GameRun run = snapmire(dir, std::string("--replay ") + c.file);
        EXPECT_EQ(run.status, 2) << c.file << ": " << run.log;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
    }
}

}  // namespace
