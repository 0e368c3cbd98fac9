/*
 * Two counters under mutex_ drive everything: a sync is owed while synced_ is behind committed_.
 * Commits raise the first and wake the thread, which runs the sync without holding mutex_ and then
 * moves synced_ up to the count it noted beforehand. A failed sync moves it too, so the failure
 * shows in lastFailed_ and failures_ and is not retried until another commit comes.
 */
#include "engine/prefs/log_syncer.h"

#include <utility>

namespace engine {

// thread_ is declared last in the class, so the mutexes, conditions and counters exist before
// run() starts using them.
LogSyncer::LogSyncer(std::function<bool()> sync, std::chrono::milliseconds interval)
    : sync_(std::move(sync)), interval_(interval), thread_([this] { run(); }) {}

LogSyncer::~LogSyncer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void LogSyncer::committed() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++committed_;
    }
    wake_.notify_one();
}

void LogSyncer::coveredBySync() {
    std::lock_guard<std::mutex> lock(mutex_);
    synced_ = committed_;
    done_.notify_all();
}

bool LogSyncer::syncNow() {
    std::lock_guard<std::mutex> syncing(syncing_);
    uint64_t target = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Noted before the sync, since a later commit may miss it: with 5 commits at the start and
        // a sixth during the sync, synced_ becomes 5 and the sixth stays owed.
        target = committed_;
    }
    const bool ok = sync_();
    std::lock_guard<std::mutex> lock(mutex_);
    ++syncs_;
    lastFailed_ = !ok;
    if (!ok) ++failures_;
    // coveredBySync() may have moved synced_ past target meanwhile; it must not go back.
    if (target > synced_) synced_ = target;
    done_.notify_all();
    return ok;
}

uint64_t LogSyncer::failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

bool LogSyncer::healthy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !lastFailed_ && synced_ >= committed_;
}

void LogSyncer::waitUntilSynced() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return synced_ >= committed_; });
}

uint64_t LogSyncer::syncs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return syncs_;
}

void LogSyncer::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || synced_ < committed_; });
        if (synced_ >= committed_) return;  // stopping with nothing owed
        // At most one sync per interval: the disk is asked once for every commit of that time.
        // When stopping, what is owed is synced at once.
        wake_.wait_until(lock, lastStart_ + interval_, [&] { return stop_ || synced_ >= committed_; });
        // syncNow() or coveredBySync() may have covered the commits during the wait.
        if (synced_ >= committed_) continue;
        const uint64_t target = committed_;
        lastStart_ = std::chrono::steady_clock::now();
        // Released so that committed() does not wait for the disk, and because syncNow() takes
        // syncing_ before mutex_: the opposite order here could deadlock.
        lock.unlock();
        bool ok = false;
        {
            std::lock_guard<std::mutex> syncing(syncing_);
            ok = sync_();
        }
        lock.lock();
        ++syncs_;
        lastFailed_ = !ok;
        if (!ok) ++failures_;
        if (target > synced_) synced_ = target;
        done_.notify_all();
    }
}

}  // namespace engine
