// MemoryPrefStore: preferences that live only as long as the process (tests, --fresh runs, and
// the game's fallback when no store file can be used, which then says so in its notice).
#pragma once

#include <string>
#include <utility>

#include "engine/prefs/pref_store.h"

namespace engine {

class MemoryPrefStore : public PrefStore {
  public:
    MemoryPrefStore() = default;
    explicit MemoryPrefStore(std::string notice) : notice_(std::move(notice)) {}
    std::string describe() const override { return "memory"; }
    std::string notice() const override { return notice_; }
    uint64_t noticeSerial() const override { return notice_.empty() ? 0 : 1; }

  protected:
    bool persist(std::span<const PrefChange>) override { return true; }

  private:
    std::string notice_;
};

}  // namespace engine
