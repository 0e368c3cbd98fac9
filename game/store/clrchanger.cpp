/*
 * Runs the crocodile store: it pages through three crocodiles, previews their colour schemes and
 * sells both. left and right move index_, and showCrocodile then switches the models, scheme
 * panels and price tags to match. Ownership lives in the preference store; UnlockColors copies it
 * onto the lock images, and showScheme reads a scheme's state back from those images, so
 * UnlockColors has to run after a colour purchase. Coins are taken through Wallet alone.
 */
#include "game/store/clrchanger.h"

#include <charconv>

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/state/environments.h"
#include "game/state/pref_keys.h"
#include "game/state/wallet.h"

namespace game {

namespace keys = state::keys;
using engine::Prefs;

namespace {

// The animator looks these up by text: the first is a bool parameter, the other two are states, so
// they must match the animator's own names exactly.
constexpr char kLeft[] = "left";
constexpr char kIdle[] = "New State";
constexpr char kMoving[] = "maincameraani";

// What each purchase costs, the flag it writes and what it unlocks.
constexpr clrchanger::Offer kOffers[14] = {
    {1000, keys::kCroc1Color1, 1, 2}, {2000, keys::kCroc1Color2, 1, 3}, {3000, keys::kCroc1Color3, 1, 4},
    {4000, keys::kCroc1Color4, 1, 5}, {15000, keys::kCrocodile2, 2, 1}, {1000, keys::kCroc2Color1, 2, 2},
    {2000, keys::kCroc2Color2, 2, 3}, {3000, keys::kCroc2Color3, 2, 4}, {4000, keys::kCroc2Color4, 2, 5},
    {30000, keys::kCrocodile3, 3, 1}, {1500, keys::kCroc3Color1, 3, 2}, {3000, keys::kCroc3Color2, 3, 3},
    {4000, keys::kCroc3Color3, 3, 4}, {5000, keys::kCroc3Color4, 3, 5},
};

// Like the two helpers below, skips a reference that leads to no object, so a scene may leave some
// of them unset.
void setActive(const engine::ObjectRef& o, bool active) {
    if (engine::Object* object = o.get()) object->setActive(active);
}

void setInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.get()) button->interactable = on;
}

// Shows or hides the button's whole object, whereas setInteractable leaves it visible and only
// stops it from being pressed.
void setButtonObjectActive(const engine::Ref<engine::Button>& b, bool active) {
    if (engine::Button* button = b.get()) button->object().setActive(active);
}

}  // namespace

// Offers count from 1: offer 5 is kOffers[4], crocodile 2 for 15000 coins. Any number outside 1 to
// 14 gives nullptr, which makes buy do nothing.
const clrchanger::Offer* clrchanger::offer(int n) {
    return n >= 1 && n <= 14 ? &kOffers[n - 1] : nullptr;
}

void clrchanger::start() {
    for (size_t i = 0; i < 3; ++i) {
        setActive(NewCrocs_[i], i == 0);
        setActive(ColorSchemes_[i], i == 0);
    }
    index_ = 0;
    showScore();
    animator = object().get<engine::Animator>();
    UnlockColors();
}

// Applies the stored purchases again whenever the component is enabled. Repeating it is harmless,
// since it only hides things.
void clrchanger::onEnable() {
    UnlockColors();
}

void clrchanger::update() {
    engine::Animator* own = object().get<engine::Animator>();
    // Once the camera animation has begun, the bool that started it is cleared, so one press gives
    // one move. Both arrows set this same bool.
    if (own && own->isActiveAndEnabled() && own->isInState(kMoving))
        if (engine::Animator* a = animator.get()) a->setBool(kLeft, false);
}

void clrchanger::UnlockColors() {
    // Ownership only grows: an owned scheme loses its lock and its price tag, nothing locks again.
    for (int crocodile = 1; crocodile <= 3; ++crocodile)
        for (int colour = 1; colour <= 4; ++colour) {
            if (Prefs::getInt(keys::crocColorKey(crocodile, colour)) != 1) continue;
            if (engine::Image* lock = lockOf(crocodile, colour + 1)) lock->setEnabled(false);
            // Crocodile 1 is free and has no price tag of its own, so its colour 1 is at position
            // 0. For the others position 0 is the crocodile's own price, so colour 1 is at
            // position 1.
            if (const engine::ObjectRef* tag = priceTag(crocodile, crocodile == 1 ? colour - 1 : colour))
                setActive(*tag, false);
        }
}

// Reports false without an active animator as well, and then the arrows do not change the
// crocodile.
bool clrchanger::cameraIdle() const {
    engine::Animator* own = object().get<engine::Animator>();
    return own && own->isActiveAndEnabled() && own->isInState(kIdle);
}

void clrchanger::left() {
    if (engine::Animator* a = animator.get()) a->setBool(kLeft, true);
    setInteractable(right1, true);
    // A press while the camera is still moving changes nothing else.
    if (!cameraIdle()) return;
    // From crocodile 3 this goes to index 1, where showCrocodile brings back the right arrow that
    // right() had hidden. From index 1 it goes to 0, and the left arrow is switched off and
    // hidden.
    if (index_ > 0) --index_;
    if (index_ == 0) setInteractable(left1, false);
    showCrocodile(index_);
    if (index_ == 0) setButtonObjectActive(left1, false);
}

void clrchanger::right() {
    setInteractable(left1, true);
    if (engine::Animator* a = animator.get()) a->setBool(kLeft, true);
    if (!cameraIdle()) return;
    // Stops at 2, the last crocodile, so index_ stays within the range showCrocodile accepts.
    if (index_ <= 1) ++index_;
    if (index_ == 2) setInteractable(right1, false);
    showCrocodile(index_);
    if (index_ == 2) setButtonObjectActive(right1, false);
    if (index_ >= 1) setButtonObjectActive(left1, true);
}

void clrchanger::showCrocodile(int index) {
    if (index < 0 || index > 2) return;
    const int crocodile = index + 1;
    // Runs before showOwnership, which has the last word on the select button and the offers. It
    // also hides the colour price tags that an earlier preview may have left showing.
    if (crocodile != 1) showScheme(crocodile, 1);
    Prefs::setInt(keys::kMyPlayer, crocodile);
    for (size_t i = 0; i < 3; ++i) {
        setActive(ColorSchemes_[i], static_cast<int>(i) == index);
        setActive(NewCrocs_[i], static_cast<int>(i) == index);
    }
    if (crocodile == 1)
        showScheme(1, 1);
    else
        showOwnership(crocodile);
    if (crocodile == 2) setButtonObjectActive(right1, true);
}

// Crocodile 2 or 3 on show: owned, its scheme offers and the select button; not owned, its own
// price tag only.
void clrchanger::showOwnership(int crocodile) {
    // Callers pass only 2 or 3; crocodileKey gives nullptr for any other number.
    const bool owned = Prefs::getInt(keys::crocodileKey(crocodile)) == 1;
    const engine::ObjectRef& offers = crocodile == 2 ? Prices1_ : Prices2_;
    const auto& tags = crocodile == 2 ? Croc2Prices_ : Croc3Prices_;
    if (owned) {
        setActive(offers, true);
        setActive(select, true);
        setActive(tags[0], false);
    } else {
        setActive(select, false);
        setActive(offers, false);
        setActive(tags[0], true);
        for (size_t i = 1; i < tags.size(); ++i)
            setActive(tags[i], false);
    }
}

// Previews a scheme and decides whether it can be selected. Scheme 1 follows the crocodile's own
// bought flag, or is free for crocodile 1; schemes 2 to 5 follow their lock image.
void clrchanger::showScheme(int crocodile, int scheme) {
    if (crocodile < 1 || crocodile > 3 || scheme < 1 || scheme > 5) return;
    // The preview changes the skin whether or not the scheme is owned.
    if (engine::MaterialPtr mat = material(crocodile))
        if (engine::TexturePtr tex = texture(crocodile, scheme)) mat->mainTexture = tex;

    bool usable = true;
    int lockedTag = -1;  // the price tag shown while locked, by position
    if (scheme == 1) {
        if (crocodile != 1) {
            usable = Prefs::getInt(keys::crocodileKey(crocodile)) == 1;
            lockedTag = 0;
        }
    } else {
        engine::Image* lock = lockOf(crocodile, scheme);
        // A scheme counts as owned when its lock image is switched off; a missing image counts as
        // locked.
        usable = lock && !lock->enabled();
        // Scheme 3 has its tag at position 1 for crocodile 1, but at position 2 for the others,
        // whose list starts with the crocodile's own price.
        lockedTag = crocodile == 1 ? scheme - 2 : scheme - 1;
    }
    // Every other price tag of this crocodile is hidden; the scheme's own shows while it is locked.
    const int tagCount = crocodile == 1 ? 4 : 5;
    // For scheme 1 of crocodile 1 lockedTag stays -1, which matches no position, so all four tags
    // are hidden.
    for (int i = 0; i < tagCount; ++i)
        if (const engine::ObjectRef* tag = priceTag(crocodile, i)) setActive(*tag, i == lockedTag && !usable);
    setActive(select, usable);
    if (!usable && crocodile == 3 && scheme == 1) setActive(Prices2_, false);
}

void clrchanger::buy(int n) {
    const Offer* o = offer(n);
    if (!o) return;
    // Has to be the last condition checked, because a true result means the coins are already
    // gone.
    if (!state::Wallet::spend(o->price)) return;
    Prefs::setInt(o->flag, 1);
    if (o->scheme != 1) {
        // Must follow the flag write above, since UnlockColors finds the new colour by reading
        // that flag.
        UnlockColors();
        setActive(select, true);
    } else if (o->crocodile == 2) {
        setActive(Croc2Prices_[0], false);
        setActive(Prices1_, true);
        setActive(select, true);
    } else {
        setActive(Croc3Prices_[0], false);
        setActive(Prices2_, true);
        setActive(select, true);
    }
    showScore();
}

void clrchanger::DisableOldCrocButtons() {
    for (const engine::ObjectRef* o : {&score1, &score2, &score3, &score4})
        setActive(*o, false);
}

void clrchanger::DisableNewCrocButtons() {
    for (const engine::ObjectRef& o : myScores_)
        setActive(o, false);
}

void clrchanger::btns() {
    // In Water the right arrow can be pressed, and the left one too once past the first crocodile.
    // In other environments only the left arrow is changed, to off.
    if (Prefs::getInt(keys::kEnv) == state::kEnvWater) {
        if (index_ > 0) setInteractable(left1, true);
        setInteractable(right1, true);
    } else {
        setInteractable(left1, false);
    }
}

void clrchanger::showScore() {
    engine::Text* text = scor1.get();
    if (!text) return;
    // The longest 32-bit number, "-2147483648", has 11 characters, so the conversion cannot run
    // out of room and its error code is ignored. to_chars adds no terminating zero, hence the
    // explicit length below.
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, Prefs::getInt(keys::kScore));
    (void)ec;
    text->setText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Does not check its arguments: the crocodile must be 1 to 3 and the scheme 1 to 5, which
// showScheme makes sure of before calling.
engine::TexturePtr clrchanger::texture(int crocodile, int scheme) const {
    const engine::TexturePtr* table[3][5] = {{&a1, &a2, &a3, &a4, &a5},
                                             {&Croc2_a, &Croc2_b, &Croc2_c, &Croc2_d, &Croc2_e},
                                             {&Croc3_a, &Croc3_b, &Croc3_c, &Croc3_d, &Croc3_e}};
    return *table[crocodile - 1][scheme - 1];
}

engine::MaterialPtr clrchanger::material(int crocodile) const {
    return crocodile == 1 ? RockMat : crocodile == 2 ? RockMat2 : RockMat3;
}

// Points into this component's own tag arrays, or is nullptr for a position past the end, so loops
// can ask without knowing that crocodile 1 has fewer tags.
const engine::ObjectRef* clrchanger::priceTag(int crocodile, int position) const {
    if (position < 0) return nullptr;
    const size_t at = static_cast<size_t>(position);
    if (crocodile == 1) return at < Croc1Prices_.size() ? &Croc1Prices_[at] : nullptr;
    if (crocodile == 2) return at < Croc2Prices_.size() ? &Croc2Prices_[at] : nullptr;
    if (crocodile == 3) return at < Croc3Prices_.size() ? &Croc3Prices_[at] : nullptr;
    return nullptr;
}

engine::Image* clrchanger::lockOf(int crocodile, int scheme) const {
    // Scheme 1 has no lock image, so the locks start at scheme 2, which is at position 0.
    if (scheme < 2 || scheme > 5) return nullptr;
    const auto& locks = crocodile == 1 ? Locks1_ : crocodile == 2 ? Locks2_ : Locks3_;
    return locks[static_cast<size_t>(scheme - 2)].get();
}

}  // namespace game
