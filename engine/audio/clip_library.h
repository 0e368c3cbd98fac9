// ClipLibrary: the game's sounds by name ("click", "bite", "ambience_beach", ...).
//
// Scene builders look clips up here to put them on sources. The built-in clips are synthesised
// once, on the first look-up or when the app warms the library up at start-up; clips added by name
// (tests, tools) sit beside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipLibrary {
  public:
    // Synthesises every built-in clip now (idempotent).
    static void loadBuiltIns();
    // The clip `name`, or null when there is none.
    static ClipRef find(std::string_view name);
    // Adds or replaces a clip under its own name.
    static void add(ClipRef clip);
    static std::vector<std::string> names();
    // Forgets every clip; the next look-up builds the built-ins again. Sources keep the clips they hold.
    static void clear();
};

}  // namespace engine
