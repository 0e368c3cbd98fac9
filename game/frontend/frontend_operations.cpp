#include "game/frontend/frontend_operations.h"

#include "engine/core/operation_registry.h"
#include "game/frontend/btnimagescrp.h"
#include "game/frontend/bus_selection.h"
#include "game/frontend/imgcolorch.h"
#include "game/frontend/levels.h"
#include "game/frontend/loading.h"
#include "game/frontend/loadingscene.h"
#include "game/frontend/menu_back_key.h"
#include "game/frontend/play_screen.h"
#include "game/frontend/splash_screen.h"

namespace game {

void registerFrontendOperations() {
    using engine::OperationRegistry;
    OperationRegistry::add<&Loading::_Loading>("Loading", "_Loading");
    OperationRegistry::add<&loadingscene::success>("loadingscene", "success");
    OperationRegistry::add<&SplashScreen::startLateLoad>("SplashScreen", "LateLoad");
    OperationRegistry::add<&PlayScreen::play>("PlayScreen", "play");
    OperationRegistry::add<&PlayScreen::TruckbackBtn>("PlayScreen", "TruckbackBtn");
    OperationRegistry::add<&PlayScreen::levelbackBtn>("PlayScreen", "levelbackBtn");
    OperationRegistry::add<&PlayScreen::func1>("PlayScreen", "func1");
    OperationRegistry::add<&PlayScreen::soud>("PlayScreen", "soud");
    OperationRegistry::add<&PlayScreen::SpeakerMinus>("PlayScreen", "SpeakerMinus");
    OperationRegistry::add<&PlayScreen::SpeakerPlus>("PlayScreen", "SpeakerPlus");
    OperationRegistry::add<&PlayScreen::MusicMinus>("PlayScreen", "MusicMinus");
    OperationRegistry::add<&PlayScreen::MusicPlus>("PlayScreen", "MusicPlus");
    OperationRegistry::add<&PlayScreen::seting>("PlayScreen", "seting");
    OperationRegistry::add<&PlayScreen::setingback>("PlayScreen", "setingback");
    OperationRegistry::add<&PlayScreen::SettingButton>("PlayScreen", "SettingButton");
    OperationRegistry::add<&PlayScreen::BackFromSetting>("PlayScreen", "BackFromSetting");
    OperationRegistry::add<&PlayScreen::quite>("PlayScreen", "quite");
    OperationRegistry::add<&PlayScreen::YesBtn>("PlayScreen", "YesBtn");
    OperationRegistry::add<&PlayScreen::NoBtn>("PlayScreen", "NoBtn");
    OperationRegistry::add<&PlayScreen::Rate>("PlayScreen", "Rate");
    OperationRegistry::add<&PlayScreen::extralink>("PlayScreen", "extralink");
    OperationRegistry::add<&PlayScreen::MoreGames>("PlayScreen", "MoreGames");
    OperationRegistry::add<&PlayScreen::privacy>("PlayScreen", "privacy");
    OperationRegistry::add<&PlayScreen::ShareButton>("PlayScreen", "ShareButton");
    OperationRegistry::add<&Bus_Selection::playbtn>("Bus_Selection", "playbtn");
    OperationRegistry::add<&Bus_Selection::BusSelect>("Bus_Selection", "BusSelect");
    OperationRegistry::add<&Bus_Selection::Envselection>("Bus_Selection", "Envselection");
    OperationRegistry::add<&Bus_Selection::crocback>("Bus_Selection", "crocback");
    OperationRegistry::add<&Bus_Selection::crocselect>("Bus_Selection", "crocselect");
    OperationRegistry::add<&Bus_Selection::Envselectionback>("Bus_Selection", "Envselectionback");
    OperationRegistry::add<&Bus_Selection::env1>("Bus_Selection", "env1");
    OperationRegistry::add<&Bus_Selection::env2>("Bus_Selection", "env2");
    OperationRegistry::add<&Bus_Selection::env3>("Bus_Selection", "env3");
    OperationRegistry::add<&Bus_Selection::env4>("Bus_Selection", "env4");
    OperationRegistry::add<&Bus_Selection::back>("Bus_Selection", "back");
    OperationRegistry::add<&Levels::envcall>("Levels", "envcall");
    OperationRegistry::add<&Levels::level<1, 1>>("Levels", "Level1");
    OperationRegistry::add<&Levels::level<1, 2>>("Levels", "Level2");
    OperationRegistry::add<&Levels::level<1, 3>>("Levels", "Level3");
    OperationRegistry::add<&Levels::level<1, 4>>("Levels", "Level4");
    OperationRegistry::add<&Levels::level<1, 5>>("Levels", "Level5");
    OperationRegistry::add<&Levels::level<1, 6>>("Levels", "Level6");
    OperationRegistry::add<&Levels::level<1, 7>>("Levels", "Level7");
    OperationRegistry::add<&Levels::level<1, 8>>("Levels", "Level8");
    OperationRegistry::add<&Levels::level<1, 9>>("Levels", "Level9");
    OperationRegistry::add<&Levels::level<1, 10>>("Levels", "Level10");
    OperationRegistry::add<&Levels::level<2, 1>>("Levels", "Level11");
    OperationRegistry::add<&Levels::level<2, 2>>("Levels", "Level22");
    OperationRegistry::add<&Levels::level<2, 3>>("Levels", "Level33");
    OperationRegistry::add<&Levels::level<2, 4>>("Levels", "Level44");
    OperationRegistry::add<&Levels::level<2, 5>>("Levels", "Level55");
    OperationRegistry::add<&Levels::level<2, 6>>("Levels", "Level66");
    OperationRegistry::add<&Levels::level<2, 7>>("Levels", "Level77");
    OperationRegistry::add<&Levels::level<2, 8>>("Levels", "Level88");
    OperationRegistry::add<&Levels::level<2, 9>>("Levels", "Level99");
    OperationRegistry::add<&Levels::level<2, 10>>("Levels", "Level110");
    OperationRegistry::add<&Levels::level<3, 1>>("Levels", "MineLevel1");
    OperationRegistry::add<&Levels::level<3, 2>>("Levels", "MineLevel2");
    OperationRegistry::add<&Levels::level<3, 3>>("Levels", "MineLevel3");
    OperationRegistry::add<&Levels::level<3, 4>>("Levels", "MineLevel4");
    OperationRegistry::add<&Levels::level<3, 5>>("Levels", "MineLevel5");
    OperationRegistry::add<&Levels::level<3, 6>>("Levels", "MineLevel6");
    OperationRegistry::add<&Levels::level<3, 7>>("Levels", "MineLevel7");
    OperationRegistry::add<&Levels::level<3, 8>>("Levels", "MineLevel8");
    OperationRegistry::add<&Levels::level<3, 9>>("Levels", "MineLevel9");
    OperationRegistry::add<&Levels::level<3, 10>>("Levels", "MineLevel10");
    OperationRegistry::add<&Levels::level<3, 11>>("Levels", "MineLevel11");
    OperationRegistry::add<&Levels::level<3, 12>>("Levels", "MineLevel12");
    OperationRegistry::add<&Levels::level<3, 13>>("Levels", "MineLevel13");
    OperationRegistry::add<&Levels::level<3, 14>>("Levels", "MineLevel14");
    OperationRegistry::add<&Levels::level<3, 15>>("Levels", "MineLevel15");
    OperationRegistry::add<&Levels::level<4, 1>>("Levels", "LevelJungle1");
    OperationRegistry::add<&Levels::level<4, 2>>("Levels", "LevelJungle2");
    OperationRegistry::add<&Levels::level<4, 3>>("Levels", "LevelJungle3");
    OperationRegistry::add<&Levels::level<4, 4>>("Levels", "LevelJungle4");
    OperationRegistry::add<&Levels::level<4, 5>>("Levels", "LevelJungle5");
    OperationRegistry::add<&Levels::level<4, 6>>("Levels", "LevelJungle6");
    OperationRegistry::add<&Levels::level<4, 7>>("Levels", "LevelJungle7");
    OperationRegistry::add<&Levels::level<4, 8>>("Levels", "LevelJungle8");
    OperationRegistry::add<&Levels::level<4, 9>>("Levels", "LevelJungle9");
    OperationRegistry::add<&Levels::level<4, 10>>("Levels", "LevelJungle10");
    OperationRegistry::add<&Levels::Help1>("Levels", "Help1");
    OperationRegistry::add<&Levels::Help2>("Levels", "Help2");
    OperationRegistry::add<&Levels::Help3>("Levels", "Help3");
    OperationRegistry::add<&Levels::mc>("Levels", "mc");
    OperationRegistry::add<&Levels::BechNext>("Levels", "BechNext");
    OperationRegistry::add<&Levels::BeachPrevious>("Levels", "BeachPrevious");
    OperationRegistry::add<&Levels::ForestNext>("Levels", "ForestNext");
    OperationRegistry::add<&Levels::ForestPrevious>("Levels", "ForestPrevious");
    OperationRegistry::add<&Levels::waterNext>("Levels", "waterNext");
    OperationRegistry::add<&Levels::waterPrevious>("Levels", "waterPrevious");
    OperationRegistry::add<&Levels::Ad1>("Levels", "Ad1");
    OperationRegistry::add<&Levels::Ad2>("Levels", "Ad2");
    OperationRegistry::add<&Levels::Ad3>("Levels", "Ad3");
    OperationRegistry::add<&btnimagescrp::ondown>("btnimagescrp", "ondown");
    OperationRegistry::add<&btnimagescrp::onup>("btnimagescrp", "onup");
    OperationRegistry::add<&imgcolorch::color>("imgcolorch", "color");
    OperationRegistry::add<&MenuBackKey::goBack>("MenuBackKey", "goBack");
}

}  // namespace game
