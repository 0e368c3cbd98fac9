// ClipLibrary: the game's sounds by name ("click", "bite", "ambience_beach", ...).
//
// Scene builders look clips up here to put them on sources. Sounds come as recipes (the content
// adds the game's own) that are synthesised together on the first look-up, or when the app builds
// them at start-up; finished clips added by name (tests, tools) sit beside them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class ClipLibrary {
  public:
    // Makes the mono samples of a sound at the mixer's rate; the same samples every call.
    using Recipe = std::vector<float> (*)();

    // Adds (or replaces) the recipe of the clip `name`; it is built with the next look-up.
    static void addRecipe(std::string_view name, Recipe build);
    // Builds every recipe that is not built yet, side by side on a few threads (idempotent).
    static void buildAll();
    // The clip `name`, or null when there is none.
    static ClipRef find(std::string_view name);
    // Adds or replaces a finished clip under its own name.
    static void add(ClipRef clip);
    static std::vector<std::string> names();
    // Forgets every built clip and added clip; recipes stay and are built again on the next
    // look-up. Sources keep the clips they hold.
    static void clear();
};

}  // namespace engine
