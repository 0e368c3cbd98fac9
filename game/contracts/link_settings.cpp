/*
 * Holds the one set of link settings in force and opens its addresses by name. `install` first
 * lets the well-formed addresses through `UrlOpener` and then replaces the shared object behind
 * `settings()`. `open` reads that object through `current`, looks the name up with `byName`,
 * checks the address with `wellFormed` and only then calls the opener. Until `install` has run the
 * addresses are empty, so `open` logs a warning and returns false.
 */
#include "game/contracts/link_settings.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_reset.h"
#include "engine/kits/app_services/url_opener.h"

namespace game::contracts {

namespace {
// Built on the first call, so `current` works before anything is installed. `install` assigns into
// this same object, so a reference from `current` shows the new values afterwards.
LinkSettings& settings() {
    static LinkSettings s;
    SNAPMIRE_RESET_WITH_PROCESS(s);
    return s;
}

bool startsWith(std::string_view s, std::string_view prefix) {
    // `substr` shortens its count to what is there, so a text shorter than the prefix compares
    // unequal instead of being read past its end.
    return s.substr(0, prefix.size()) == prefix;
}
}  // namespace

const LinkSettings& LinkSettings::current() {
    return settings();
}

// `SharePromoTitle` is left out of the list because it is text, not an address. Malformed entries
// are still stored, and `open` refuses them later.
void LinkSettings::install(LinkSettings s) {
    // Added to what the opener allows already (the app may allow more).
    for (const std::string* a : {&s.ThisGameStorePage, &s.DeveloperPage, &s.PromoPage1, &s.PromoPage2,
                                 &s.PromoPage3, &s.CrocPromoPage, &s.SharePromoPage})
        if (wellFormed(*a) && !engine::UrlOpener::isAllowed(*a)) engine::UrlOpener::allow(*a);
    // This has to come after the loop, which reads the strings of `s` that the move takes away.
    settings() = std::move(s);
}

// The result points into this object, so it must not outlive it. Names match exactly, including
// case, and `SharePromoTitle` has no entry, so asking for it gives null.
const std::string* LinkSettings::byName(std::string_view name) const {
    if (name == "ThisGameStorePage") return &ThisGameStorePage;
    if (name == "DeveloperPage") return &DeveloperPage;
    if (name == "PromoPage1") return &PromoPage1;
    if (name == "PromoPage2") return &PromoPage2;
    if (name == "PromoPage3") return &PromoPage3;
    if (name == "CrocPromoPage") return &CrocPromoPage;
    if (name == "SharePromoPage") return &SharePromoPage;
    return nullptr;
}

bool LinkSettings::wellFormed(std::string_view a) {
    std::string_view rest;
    if (startsWith(a, "https://"))
        rest = a.substr(8);
    else if (startsWith(a, "http://"))
        rest = a.substr(7);
    else
        return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    return std::none_of(a.begin(), a.end(), [](char c) {
        // Where `char` is signed, bytes from 0x80 up are negative and would pass for control
        // characters in the `<= 0x20` test; the cast lets them through.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

bool LinkSettings::open(std::string_view name) {
    const std::string* address = current().byName(name);
    if (!address) {
        engine::Log::warning("there is no link setting named ", name, "; nothing opened");
        return false;
    }
    // `wellFormed` would refuse an empty address too; testing it first gives an unset link its own
    // message.
    if (address->empty()) {
        engine::Log::warning("link setting ", name, " is empty; nothing opened");
        return false;
    }
    if (!wellFormed(*address)) {
        engine::Log::warning("link setting ", name, " is not an http(s) address (\"", *address,
                             "\"); nothing opened");
        return false;
    }
    return engine::UrlOpener::open(*address);
}

}  // namespace game::contracts
