// "CreatureSheet": every creature kind of the kinds table side by side at the scale it has in its
// levels, each with its name, before a plain backdrop: the picture to look at when judging whether
// the creatures read by their shape. No level uses it; `./x shots` loads it by name.
#pragma once

namespace content {

inline constexpr char kCreatureSheetScene[] = "CreatureSheet";
void buildCreatureSheetScene();

}  // namespace content
