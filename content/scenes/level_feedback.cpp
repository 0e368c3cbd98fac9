/*
 * Answers bites, meals and hits with short timed effects. The show methods start things: they set
 * an age to 0, fire a pooled burst, shake the view or send a buzz. lateUpdate then advances those
 * ages each frame and moves the model, blinks the health bar and carries the labels. An age below
 * 0 means that effect is idle. buildFeedback fills in the references, so the crocodile rig and the
 * HUD have to be built before it runs.
 */
#include "content/scenes/level_feedback.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "content/effects/particle_presets.h"
#include "content/models/creature_pose.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/vibration.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/state/pref_keys.h"

namespace content::level {

using namespace engine;

namespace {
const Vec4 kFlashColor{1.f, 0.95f, 0.8f, 1.f};

Text* faceOf(Object& label) {
    Object* face = label.find("Face");
    return face ? face->get<Text>() : nullptr;
}
}  // namespace

void FeedbackRig::onCreate() {
    publishAsRunning();
    // Remembers the bar's own colour before any flash can change it; flash() writes this value
    // back between blinks and at the end.
    if (Slider* bar = healthBar.get()) fillColor_ = bar->fillColor;
}

void FeedbackRig::showBite() {
    // The model of the rig the player sees; the others are inactive.
    for (const ObjectRef& m : models)
        if (Object* o = m.get(); o && o->activeInHierarchy()) {
            // The rest position is taken only when no lunge is running on this model. A second
            // bite in mid-lunge would otherwise store the pushed-out position as rest, and the
            // model would creep forward with every quick bite.
            if (lungeAge_ < 0.f || lunging_.get() != o) rest_ = o->transform().localPosition();
            lunging_ = o;
            lungeAge_ = 0.f;
            return;
        }
}

void FeedbackRig::showMeal(Vec3 at, int amount) {
    burst(blood, nextBlood_, at);
    burst(coins, nextCoins_, at);
    if (amount > 0) {
        Label& l = shown_[nextLabel_];
        if (Object* o = labels[nextLabel_].get()) {
            // The buffer starts as "+" and the digits go in behind it, with the last char held
            // back for the terminator: 25 becomes "+25". An int has at most ten digits, so it
            // fits.
            char digits[16] = "+";
            auto [end, ec] = std::to_chars(digits + 1, digits + sizeof digits - 1, amount);
            *end = '\0';
            if (Text* t = o->get<Text>()) t->setText(digits);
            if (Text* t = faceOf(*o)) t->setText(digits);
            l.at = at + Vec3(0.f, 1.8f, 0.f);
            l.age = 0.f;
        }
        // The pool is a ring: with four labels, a fifth meal takes over the oldest one even if it
        // is still rising.
        nextLabel_ = (nextLabel_ + 1) % kLabels;
    }
    buzz(0.35f, 0.06f);
}

void FeedbackRig::showHitTaken(float amount) {
    flashAge_ = 0.f;
    if (ChaseLook* v = view.get()) v->shake(0.12f + 0.4f * std::clamp(amount, 0.f, 1.f), 0.35f);
    buzz(0.8f, 0.18f);
}

void FeedbackRig::showHitDealt(Vec3 at) {
    burst(blood, nextBlood_, at);
    if (ChaseLook* v = view.get()) v->shake(0.08f, 0.2f);
    buzz(0.5f, 0.08f);
}

void FeedbackRig::burst(std::array<Ref<ParticleBurst>, kBursts>& pool, size_t& next, Vec3 at) {
    if (ParticleBurst* b = pool[next].get()) {
        b->transform().setPosition(at + Vec3(0.f, 0.6f, 0.f));
        b->Play();
    }
    next = (next + 1) % kBursts;
}

void FeedbackRig::buzz(float strength, float seconds) {
    if (Prefs::getInt(game::state::keys::kVibrationOff) == 1) return;
    Vibration::pulse(strength, seconds);
}

void FeedbackRig::lateUpdate() {
    const float dt = Time::deltaTime();
    lunge(dt);
    flash(dt);
    placeLabels(dt);
}

void FeedbackRig::lunge(float dt) {
    if (lungeAge_ < 0.f) return;
    Object* o = lunging_.get();
    lungeAge_ += dt;
    if (!o) {
        lungeAge_ = -1.f;
        return;
    }
    if (lungeAge_ >= lungeSeconds) {
        o->transform().setLocalPosition(rest_);
        lungeAge_ = -1.f;
        return;
    }
    // Out fast and back: the snap of the jaws.
    const float k = std::sin(kPi * lungeAge_ / lungeSeconds);
    // Half a sine wave: k is 0 at the start, 1 at 0.11 s of the default 0.22 s, when the model is
    // 0.8 units out, and near 0 again at the end.
    o->transform().setLocalPosition(rest_ + Vec3(0.f, 0.f, lungeDistance * k));
}

void FeedbackRig::flash(float dt) {
    Slider* bar = healthBar.get();
    if (flashAge_ < 0.f || !bar) return;
    flashAge_ += dt;
    if (flashAge_ >= flashSeconds) {
        bar->fillColor = fillColor_;
        flashAge_ = -1.f;
        return;
    }
    // Three blinks to pale and back.
    const bool pale = static_cast<int>(flashAge_ / flashSeconds * 6.f) % 2 == 0;
    // The flash is cut into six equal slices and the even ones are pale. With 0.6 s, an age of
    // 0.25 s gives 2.5, so slice 2 and the pale colour.
    bar->fillColor = pale ? kFlashColor : fillColor_;
}

void FeedbackRig::placeLabels(float dt) {
    Camera* cam = Camera::main();
    const int w = Input::screenWidth(), h = Input::screenHeight();
    for (size_t i = 0; i < kLabels; ++i) {
        Label& l = shown_[i];
        Object* o = labels[i].get();
        if (!o) continue;
        if (l.age < 0.f) {
            if (o->activeSelf()) o->setActive(false);
            continue;
        }
        l.age += dt;
        Vec3 p = cam ? cam->worldToScreenPoint(l.at, w, h) : Vec3(0.f, 0.f, -1.f);
        // A point behind the camera ends the label for good rather than hiding it for a while.
        // Having no main camera takes the same path, through the z of -1 above.
        if (l.age >= labelSeconds || p.z <= 0.f) {
            l.age = -1.f;
            o->setActive(false);
            continue;
        }
        // Screen pixels (top left) to the HUD's reference pixels (bottom left), rising as it ages.
        const Canvas* canvas = o->getInParent<Canvas>();
        const float scale = canvas ? canvas->scaleFor(w, h) : 1.f;
        const float life = l.age / labelSeconds;
        if (auto* r = o->get<UiRect>()) {
            r->anchorMin = r->anchorMax = {0.f, 0.f};
            // With a height of 1080, a scale of 1.5, p.y at 270 and half the life gone, y is 810 /
            // 1.5 + 35 = 575.
            r->anchoredPosition = {p.x / scale, (static_cast<float>(h) - p.y) / scale + labelRise * life};
        }
        // Opaque for the first 70% of the life, then a straight fade: at 0.85 alpha is 0.5.
        const float alpha = life < 0.7f ? 1.f : 1.f - (life - 0.7f) / 0.3f;
        if (Text* t = o->get<Text>()) t->color.w = 0.8f * alpha;
        if (Text* t = faceOf(*o)) t->color.w = alpha;
        if (!o->activeSelf()) o->setActive(true);
    }
}

FeedbackRig& buildFeedback(const Rig& rig, const Hud& hud) {
    Object* root = createObject("Feedback");
    auto& fb = root->add<FeedbackRig>();
    for (size_t i = 0; i < rig.crocodiles.size(); ++i)
        if (Object* croc = rig.crocodiles[i])
            if (auto* pose = croc->getInChildren<models::CreaturePose>(true)) fb.models[i] = &pose->object();
    // Looked up once, here. buildRig does not add a ChaseLook, so it must be on the play camera
    // before this call for hits to shake the view.
    if (rig.playCamera) fb.view = rig.playCamera->get<ChaseLook>();
    fb.healthBar = hud.health;
    for (size_t i = 0; i < FeedbackRig::kBursts; ++i) {
        Object* b = createObject("BloodBurst" + std::to_string(i + 1), root);
        auto& blood = b->add<ParticleBurst>();
        useParticlePreset(blood, ParticlePreset::Blood);
        fb.blood[i] = &blood;
        Object* c = createObject("CoinBurst" + std::to_string(i + 1), root);
        auto& coin = c->add<ParticleBurst>();
        useParticlePreset(coin, ParticlePreset::Coins);
        coin.count = 14;
        coin.lifetime = 0.9f;
        fb.coins[i] = &coin;
    }
    for (size_t i = 0; i < FeedbackRig::kLabels; ++i)
        fb.labels[i] = hud.coinLabels[i];
    return fb;
}

}  // namespace content::level
