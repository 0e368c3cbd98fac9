// LinkSettings: the store and promotion addresses the link and share buttons open. They are settings
// of the build (read from content data when the game starts), never constants of the code.
//
// `open` hands one configured address to the platform's opener. An address that is empty or not an
// http(s) address is refused with one log line and nothing is opened; only installed addresses are
// allowed through the opener at all, so nothing else can make the game open an address.
#pragma once

#include <string>
#include <string_view>

namespace game::contracts {

struct LinkSettings {
    std::string ThisGameStorePage;
    std::string DeveloperPage;
    std::string PromoPage1;
    std::string PromoPage2;
    std::string PromoPage3;
    std::string CrocPromoPage;
    std::string SharePromoPage;
    // The subject line of the screenshot share.
    std::string SharePromoTitle;

    // The settings in force (empty until installed; cleared by a process reset).
    static const LinkSettings& current();
    // Makes `settings` current and allows its well-formed addresses through the opener.
    static void install(LinkSettings settings);

    // The address of a link setting by its name ("ThisGameStorePage"), or null for an unknown name.
    const std::string* byName(std::string_view name) const;
    // A non-empty http:// or https:// address with a host and no spaces or control characters.
    static bool wellFormed(std::string_view address);
    // Opens the current setting `name`; false (with one log line) when it is unknown, empty, not an
    // http(s) address, or the platform refused it.
    static bool open(std::string_view name);
};

}  // namespace game::contracts
