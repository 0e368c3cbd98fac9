// Builders of the front-end scenes: the splash, the loading scene and the main menu.
#pragma once

namespace content {

void buildSplashScene();
void buildLoadingScene();
void buildMainMenuScene();

}  // namespace content
