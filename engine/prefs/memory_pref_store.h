// MemoryPrefStore: preferences that live only as long as the process (tests, --fresh runs).
#pragma once

#include <string>

#include "engine/prefs/pref_store.h"

namespace engine {

class MemoryPrefStore : public PrefStore {
  public:
    std::string describe() const override { return "memory"; }

  protected:
    bool persist(std::span<const PrefChange>) override { return true; }
};

}  // namespace engine
