// A writer killed at random moments never leaves a damaged store or a half-written frame, and never
// loses a frame it had committed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "engine/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace engine {
namespace {

constexpr std::array<const char*, 6> kFrameKeys = {"frame",     "TotalCoins", "LevelNumber2",
                                                   "lockNumb2", "score",      "TempReward"};

// The child: each "frame" writes its number into every key, flushes, then reports it.
[[noreturn]] void writeFramesUntilKilled(const std::filesystem::path& path, int reportFd) {
    auto store = SqlitePrefStore::open(path);
    if (!store) _exit(3);
    int32_t frame = store->getInt("frame");
    for (;;) {
        ++frame;
        for (const char* key : kFrameKeys)
            store->setInt(key, frame);
        store->setFloat("frameAsFloat", static_cast<float>(frame));
        if (!store->flush()) _exit(4);
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(5);
    }
}

// Reads reports until `deadline` (or end of file once the child is gone); returns the last one.
int32_t drainReports(int fd, int32_t last, std::chrono::steady_clock::time_point deadline, bool untilEof) {
    for (;;) {
        int timeoutMs = 0;
        if (!untilEof) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return last;
            timeoutMs = static_cast<int>(left.count());
        } else {
            timeoutMs = 5000;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return last;
        int32_t value = 0;
        ssize_t n = read(fd, &value, sizeof value);
        if (n == sizeof value) last = value;
        if (n <= 0) return last;  // end of file
    }
}

TEST(SqlitePrefStoreCrash, KilledWritersLeaveOneCompleteCommittedFrame) {
    testing::TempDir dir;
    const auto path = dir / "prefs.db";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> waitMicros(0, 40000);
    int32_t lastReported = 0;
    constexpr int kKills = 40;
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writeFramesUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(waitMicros(rng));
        int32_t reported = drainReports(fds[0], lastReported, deadline, false);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself with status " << WEXITSTATUS(status);
        reported = drainReports(fds[0], reported, {}, true);
        close(fds[0]);

        // Open strictly: a store that needed setting aside would fail here.
        SqlitePrefStore::Options strict;
        strict.setAsideBadFile = false;
        strict.createIfMissing = round > 0 || reported > 0;
        std::string error;
        auto store = SqlitePrefStore::open(path, strict, &error);
        if (!store && !strict.createIfMissing) continue;  // killed before the file existed
        ASSERT_TRUE(store) << "round " << round << ": " << error;
        const int32_t frame = store->getInt("frame");
        for (const char* key : kFrameKeys)
            EXPECT_EQ(store->getInt(key), frame) << "round " << round << ", key " << key;
        EXPECT_EQ(store->getFloat("frameAsFloat"), static_cast<float>(frame)) << "round " << round;
        // The committed frame is the last one reported or the one committed just before the kill.
        EXPECT_GE(frame, reported) << "round " << round << " lost a committed frame";
        EXPECT_LE(frame, reported + 1) << "round " << round;
        lastReported = frame;
    }
    EXPECT_GT(lastReported, kKills) << "the writers hardly ever committed; the test proved little";
}

}  // namespace
}  // namespace engine
