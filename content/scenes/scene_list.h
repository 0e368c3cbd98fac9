// The build list: every scene of the game at its build position, and the operations its
// components bind to.
#pragma once

namespace engine {
class SceneManager;
}

namespace content {

// Registers every game operation (idempotent) and fills the build list.
void registerGame(engine::SceneManager& scenes);

}  // namespace content
