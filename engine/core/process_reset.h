// Registering process-wide state for resetProcessState(), once, beside its definition.
//
// Static fields that live for the whole run (the game's `manage::manageobject`, `GamePoint::fail`,
// the engine's service states) must start clean in every test. Each file that defines such state
// registers it in one line:
//
//   engine::Ref<GamePoint> GamePoint::game;
//   bool GamePoint::fail = false;
//   SNAPMIRE_RESET_WITH_PROCESS(GamePoint::game, GamePoint::fail);
//
// Every variable named goes back to the value it held when it was registered, which is its
// initial value. State that needs more than a copy put back (a store flushed and replaced, a handler
// dropped) registers its own reset instead:
//
//   SNAPMIRE_ON_PROCESS_RESET(ShareService::reset);
//
// Both work at namespace scope and inside a function; a function-local static is registered the
// first time its function runs, which is before anything can change it.
#pragma once

#include <tuple>

#include "engine/core/engine.h"

namespace engine {

// Registers `statics` to be put back to their present values by every resetProcessState().
template <class... T>
bool resetWithProcess(T&... statics) {
    onProcessReset([where = std::tuple<T*...>(&statics...), initial = std::tuple<T...>(statics...)] {
        std::apply([&](T*... target) { std::tie(*target...) = initial; }, where);
    });
    return true;
}

}  // namespace engine

#define SNAPMIRE_PROCESS_RESET_JOIN2(a, b) a##b
#define SNAPMIRE_PROCESS_RESET_JOIN(a, b) SNAPMIRE_PROCESS_RESET_JOIN2(a, b)

// Puts the listed variables back to their initial values on every resetProcessState().
#define SNAPMIRE_RESET_WITH_PROCESS(...)                                                              \
    [[maybe_unused]] static const bool SNAPMIRE_PROCESS_RESET_JOIN(snapmireProcessReset_, __LINE__) = \
        ::engine::resetWithProcess(__VA_ARGS__)

// Calls `reset` (anything callable without arguments) on every resetProcessState().
#define SNAPMIRE_ON_PROCESS_RESET(reset)                                                              \
    [[maybe_unused]] static const bool SNAPMIRE_PROCESS_RESET_JOIN(snapmireProcessReset_, __LINE__) = \
        (::engine::onProcessReset(reset), true)
