// Builders of the front-end scenes: the splash, the loading scene and the main menu.
#pragma once

namespace content {

void buildSplashScene();
void buildLoadingScene();
void buildMainMenuScene();
// Lets the link buttons open the store pages of the build (and nothing else).

}  // namespace content
