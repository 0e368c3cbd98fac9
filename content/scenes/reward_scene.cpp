// "GAME5": the reward scene. The win or the loss panel counts the rewards of the level just played
// into the balance, with a counting sound, breathing rows, coin streams and bursts over a dark
// swamp; its buttons replay, go on to the level selection or back to the main menu.
#include "content/effects/particle_presets.h"
#include "content/scenes/ad_content.h"
#include "content/scenes/level_scenes.h"
#include "content/scenes/loss_reason_view.h"
#include "content/scenes/menu_widgets.h"
#include "content/scenes/scene_paths.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/clip_library.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/frontend/state_pulse.h"
#include "game/outcome/finalscene.h"
#include "game/outcome/level_choice.h"

namespace content {

using namespace engine;
using namespace widgets;

namespace {

// A counting row: "Counting" (breathing) until the trigger "End", then "Done".
std::shared_ptr<const AnimatorController> rowController() {
    // Built on the first call and then shared by every row. That works because the controller is
    // const once finalized, while each Animator keeps its own place in it.
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("RewardRow");
        c->addTrigger("End");
        c->addState("Counting", 0.5f, true);
        c->addState("Done", 1.f, true);
        // There is no transition back, so a row that has received "End" cannot count again with
        // the same animator.
        c->addTransition("Counting", "Done", {AnimatorCondition::trigger("End")});
        c->finalize("RewardRow");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

// A coin stream: a looping state whose event plays the burst every 0.3 s while the object is shown.
std::shared_ptr<const AnimatorController> streamController() {
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("CoinStream");
        AnimatorState& s = c->addState("Stream", 0.3f, true);
        // The event sits at time 0 of a looping 0.3 second state, so each pass fires it once. It
        // reaches the burst by name, so the animated object needs a ParticleBurst, and a renamed
        // operation has to be changed here too.
        s.events.push_back({0.f, "ParticleBurst.Play"});
        c->finalize("CoinStream");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

// The coin-group pop over the balance: it plays once its animator is enabled.
std::shared_ptr<const AnimatorController> popController() {
    static std::shared_ptr<const AnimatorController> made = [] {
        auto c = std::make_shared<AnimatorController>("CoinsGroup");
        // The only state, with no parameters or transitions: enabling and disabling the animator
        // is the whole control. Its 0.6 seconds match the period of the pulse on the same object.
        c->addState("Pulse", 0.6f, true);
        c->finalize("CoinsGroup");
        return std::shared_ptr<const AnimatorController>(c);
    }();
    return made;
}

Prefab burstPrefab(const char* name, ParticlePreset preset) {
    // The preset is captured by value because the prefab runs this function later, after
    // burstPrefab has returned. A spawned burst then starts by itself.
    return Prefab{name, [preset](Object& root) {
                      ParticleBurst& b = root.add<ParticleBurst>();
                      useParticlePreset(b, preset);
                      b.playOnStart = true;
                  }};
}

// The parts of a row that finalscene needs. The animator stays null for a row built without
// animation.
struct Row {
    Text* value = nullptr;
    Animator* animator = nullptr;
};

// Builds one reward line, with the caption on the left and the coin and value measured from the
// right edge. The value shows "0" until finalscene writes to it.
Row row(Object* panel, const char* name, const char* caption, float y, bool animated) {
    Object* o = node(name, panel, kCentre, {0.f, y}, {600.f, 64.f});
    image(o, kDark, 16.f);
    Object* c = node("Caption", o, kLeft, {160.f, 0.f}, {280.f, 56.f});
    label(c, "Text", caption, 32.f, kCream, UiTextAlign::Left);
    Object* coin = node("Coin", o, kRight, {-220.f, 0.f}, {40.f, 40.f});
    image(coin, kGold, 0.f, "coin");
    Object* v = node("Value", o, kRight, {-100.f, 0.f}, {180.f, 56.f});
    Row r;
    r.value = &label(v, "Text", "0", 38.f, kGold, UiTextAlign::Right);
    if (animated) {
        r.animator = &o->add<Animator>(rowController());
        auto& pulse = o->add<game::StatePulse>();
        // Must match the state name in rowController, since the pulse follows the animator's state
        // by name. The period of 0.5 seconds equals that state's length, so one breath fills one
        // loop.
        pulse.state = "Counting";
        pulse.amplitude = 0.03f;
        pulse.periodSeconds = 0.5f;
    }
    return r;
}

Object* panel(Object* root, const char* name, const char* title, Vec4 titleColor) {
    // Created inactive, so neither result shows until finalscene is told which one applies.
    Object* p = node(name, root, kCentre, {0.f, -20.f}, {720.f, 470.f}, false);
    image(p, kPanel, 26.f);
    Object* t = node("Title", p, kTop, {0.f, -50.f}, {680.f, 70.f});
    label(t, "Text", title, 56.f, titleColor);
    return p;
}

}  // namespace

// Builds the objects first and wires them into finalscene as it goes, so that component ends up
// holding pointers to the texts, sounds, panels and animators it drives. The "Final" object comes
// before the buttons because they name it as their target.
void buildRewardScene() {
    Object* cam = createObject("RewardCamera");
    cam->transform().setPosition({0.f, 0.f, -10.f});
    Camera& camera = cam->add<Camera>();
    camera.clear = Camera::Clear::SolidColor;
    camera.backgroundColor = {0.1f, 0.3f, 0.24f, 1.f};
    camera.useFog = false;
    createObject("Light")->add<Light>();

    Object* final = createObject("Final");
    game::finalscene& f = final->add<game::finalscene>();
    // Shares the object with finalscene so that one button can call operations on both through the
    // same target.
    final->add<game::LevelChoice>();
    f.button = &clickSource(final);
    Object* counter = createObject("Counter", final);
    AudioSource& count = counter->add<AudioSource>();
    // Loops but does not start by itself, and gets no clip here: finalscene receives the source
    // and its two clips separately.
    count.loop = true;
    count.playOnAwake = false;
    f.source_ = &count;
    f.clips_ = {ClipLibrary::find("count_loop"), ClipLibrary::find("coins")};
    auto jingle = [&](const char* name, const char* clip) {
        Object* o = createObject(name, final);
        AudioSource& s = o->add<AudioSource>();
        s.playOnAwake = true;
        s.setClip(ClipLibrary::find(clip));
        // Starts disabled, which keeps a source with playOnAwake silent while the scene opens.
        // Enabling it is what plays the jingle, so only the one that fits the result should be
        // enabled.
        s.setEnabled(false);
        return &s;
    };
    f.LevelCompleteSource_ = jingle("WinJingle", "win_jingle");
    f.LevelFailSource_ = jingle("LoseJingle", "lose_jingle");
    f.CelebrationParticle_ = burstPrefab("Celebration", ParticlePreset::Celebration);
    f.CoinsGroupParticle_ = burstPrefab("CoinsGroup", ParticlePreset::Coins);
    Object* gameover = createObject("GameoverPos");
    gameover->transform().setPosition({0.f, 1.5f, 0.f});
    Object* coinsPos = createObject("CoinsPos");
    coinsPos->transform().setPosition({0.f, 3.2f, 0.f});
    f.gameoverPos_ = gameover;
    f.CoinsPos_ = coinsPos;
    // Two streams mirrored about the centre, at x = -5.5 and 5.5. Their bursts are not set to play
    // on start; the stream controller's event triggers them instead.
    for (int i = 0; i < 2; ++i) {
        Object* stream = createObject(i == 0 ? "CoinStreamLeft" : "CoinStreamRight");
        stream->transform().setPosition({i == 0 ? -5.5f : 5.5f, -2.5f, 0.f});
        ParticleBurst& b = stream->add<ParticleBurst>();
        useParticlePreset(b, ParticlePreset::Coins);
        stream->add<Animator>(streamController());
        f.particleCoins_[static_cast<size_t>(i)] = stream;
    }

    // The canvas and both panels take their names from the shared path constants, so code that
    // finds them by path keeps working if a name changes.
    Canvas& canvasRef = canvas(paths::kRewardCanvas.name(), 0, true);
    Object* root = &canvasRef.object();
    Text& balance = coinDisplay(root, "Balance", kTop, {0.f, -50.f});
    f.Coins_ = {&balance};
    // Has the same anchor and position as the balance but is 280 by 80 against 250 by 60, so the
    // glow shows as a rim of 15 at the sides and 10 above and below.
    Object* pop = node("CoinsGroup", root, kTop, {0.f, -50.f}, {280.f, 80.f});
    Image& popImage = image(pop, {1.f, 0.85f, 0.2f, 0.35f}, 36.f);
    // The glow lies over the balance and must not take pointer input.
    popImage.raycastTarget = false;
    popImage.setEnabled(false);
    Animator& popWin = pop->add<Animator>(popController());
    // The image and the animator both start disabled, so nothing pops until finalscene enables the
    // animator.
    popWin.setEnabled(false);
    auto& popPulse = pop->add<game::StatePulse>();
    popPulse.hideWhenIdle = true;
    popPulse.amplitude = 0.12f;
    popPulse.periodSeconds = 0.6f;
    // Win and loss share one animator because there is a single balance display to highlight.
    f.CoinsGroupAnimLC_ = &popWin;
    f.CoinsGroupAnimLF_ = &popWin;

    Object* win = panel(root, paths::kRewardWinPanel.name(), "Level complete!", kGold);
    // Rows are 75 apart and 64 high, leaving a gap of 11. The loss panel keeps the same step, 30
    // lower.
    Row levelWin = row(win, "LevelReward", "Level reward", 100.f, true);
    Row itemWin = row(win, "ItemReward", "Item reward", 25.f, true);
    // The total does not breathe and has no animator, so it is left out of the animators_ list
    // below.
    Row totalWin = row(win, "TotalReward", "Total", -50.f, false);
    f.LevelReward_Win_ = levelWin.value;
    f.ItemReward_Win_ = itemWin.value;
    f.TotalReward_Win_ = totalWin.value;
    button(win, "Replay", "Replay", kBottom, {-240.f, 60.f}, {200.f, 74.f}, kSlate,
           {{final, "finalscene.Restart1"}});
    // The main action: larger than its neighbours, with a fixed caption size of 40 where the
    // height alone would give 33.6, and a focus rank that the other two buttons do not set.
    button(win, "Next", "NEXT", kBottom, {0.f, 60.f}, {220.f, 80.f}, kGreen,
           {{final, "finalscene.NextButton"}}, 40.f)
        .focusRank = 1;
    button(win, "Menu", "Main menu", kBottom, {240.f, 60.f}, {200.f, 74.f}, kSlate,
           {{final, "finalscene.MainMenu"}});
    // The win is the result players share: a picture of this panel with the game's promotion on it.
    addScreenshotShare(*win);

    // The loss panel says why under its title; its rows sit lower to make room.
    Object* lose = panel(root, paths::kRewardLosePanel.name(), "Level failed", kRed);
    Object* reason = node("Reason", lose, kTop, {0.f, -112.f}, {680.f, 44.f});
    // The label starts empty, and the view is given a pointer to it so that it can fill in the
    // reason.
    reason->add<LossReasonView>().text = &label(reason, "Text", "", 34.f, kCream);
    // Only the item row is animated on this panel, unlike the win panel, where the level reward
    // counts too.
    Row levelLose = row(lose, "LevelReward", "Level reward", 70.f, false);
    Row itemLose = row(lose, "ItemReward", "Coins earned", -5.f, true);
    Row totalLose = row(lose, "TotalReward", "Total", -80.f, false);
    f.LevelReward_Loose_ = levelLose.value;
    f.ItemReward_Loose_ = itemLose.value;
    f.TotalReward_Loose_ = totalLose.value;
    button(lose, "Retry", "Retry", kBottom, {-240.f, 60.f}, {200.f, 74.f}, kGreen,
           {{final, "finalscene.Restart"}})
        .focusRank = 1;
    // Home to the start screen, or through the loading scene back to the level selection.
    button(lose, "Home", "Main menu", kBottom, {0.f, 60.f}, {200.f, 74.f}, kSlate,
           {{final, "finalscene.GoMain"}});
    // The bindings run in this order: the level choice is made first, then comes the same MainMenu
    // operation as the win panel's button. Swapping them would start leaving the scene before the
    // choice is made.
    button(lose, "Menu", "Choose level", kBottom, {240.f, 60.f}, {200.f, 74.f}, kSlate,
           {{final, "LevelChoice.chooseLevel"}, {final, "finalscene.MainMenu"}});
    f.winpanel = win;
    f.losepanel = lose;
    // Holds just the three rows built with animation. Adding a row built without it would put a
    // null pointer in the list.
    f.animators_ = {levelWin.animator, itemWin.animator, itemLose.animator};

    // Hangs from the canvas root and not from a panel, so it stays available with either result.
    // Its two operations run in the order listed.
    button(root, "Rate", "Rate us", kBottomRight, {-120.f, 50.f}, {200.f, 64.f}, kOrange,
           {{final, "finalscene.time12"}, {final, "finalscene.RateUsButton"}});

    // Covers the whole canvas with a nearly opaque sheet. It is built complete with its caption
    // and then switched off, ready for finalscene to show through LoadingPanel_.
    Object* loadingPanel = stretched("LoadingPanel", root);
    image(loadingPanel, {0.02f, 0.06f, 0.05f, 0.92f});
    Object* caption = node("Caption", loadingPanel, kCentre, {0.f, 0.f}, {600.f, 70.f});
    label(caption, "Text", "Loading...", 52.f);
    loadingPanel->setActive(false);
    f.LoadingPanel_ = loadingPanel;
}

}  // namespace content
