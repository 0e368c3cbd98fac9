#include "app/prefs_tool.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/prefs/pref_value.h"
#include "engine/prefs/sqlite_pref_store.h"
#include "game/state/pref_keys.h"

namespace app {

namespace {

using engine::PrefKind;
using engine::PrefValue;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: snapmire prefs dump | get KEY | set KEY int|float VALUE  [--prefs PATH]";

// to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1 and
// not 0.100000001. It writes no terminating NUL, hence the string built from the range up to
// `end`.
std::string formatValue(const PrefValue& v) {
    if (v.kind == PrefKind::Int) return std::to_string(v.intValue);
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v.floatValue);  // shortest exact form
    return ec == std::errc() ? std::string(text, end) : std::string("?");
}

void printLine(std::ostream& out, const std::string& key, const PrefValue& v) {
    out << key << '\t' << engine::kindName(v.kind) << '\t' << formatValue(v) << '\n';
}

// Parses VALUE as the given kind; on failure fills `problem`.
std::optional<PrefValue> parseValue(PrefKind kind, std::string_view text, std::string& problem) {
    std::string_view digits = text;
    // from_chars refuses a leading '+', so one is dropped here: "+5" gives 5, while "++5" still
    // fails.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    if (kind == PrefKind::Int) {
        int32_t v = 0;
        auto [end, ec] = std::from_chars(first, last, v);
        // A well-formed number that does not fit, such as 2147483648, gets its own message instead
        // of "not a whole number".
        if (ec == std::errc::result_out_of_range) {
            problem = "is out of range for a 32-bit integer (-2147483648 to 2147483647)";
            return std::nullopt;
        }
        // from_chars stops at the first character it cannot use, so `end` must reach `last`:
        // "12abc" and "1.5" both stop after digits and are refused.
        if (ec != std::errc() || end != last || digits.empty()) {
            problem = "is not a whole number";
            return std::nullopt;
        }
        return PrefValue::ofInt(v);
    }
    float v = 0.f;
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        problem = "is out of range for a 32-bit float";
        return std::nullopt;
    }
    if (ec != std::errc() || end != last || digits.empty()) {
        problem = "is not a number";
        return std::nullopt;
    }
    // from_chars reads "inf" and "nan" as valid floats, so they pass the checks above and must be
    // turned away here.
    if (!std::isfinite(v)) {
        problem = "is not a finite number";
        return std::nullopt;
    }
    return PrefValue::ofFloat(v);
}

// Returns null after printing the reason, so callers only have to return kFailed. Only set passes
// `create` as true.
std::unique_ptr<engine::SqlitePrefStore> openStore(const std::filesystem::path& path, bool create,
                                                   std::ostream& err) {
    engine::SqlitePrefStore::Options options;
    options.createIfMissing = create;
    options.setAsideBadFile = false;
    options.allowReadOnly = !create;  // dump and get only read
    std::string error;
    auto store = engine::SqlitePrefStore::open(path, options, &error);
    if (!store) err << "snapmire prefs: " << error << '\n';
    return store;
}

int dump(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // An empty listing would look like a store that holds nothing; a missing one is said so.
    if (!std::filesystem::exists(path, ec)) {
        err << "snapmire prefs: there is no preference store at " << path.string()
            << " (nothing was saved there yet; --prefs PATH names another)\n";
        return kFailed;
    }
    auto store = openStore(path, false, err);
    if (!store) return kFailed;
    for (const auto& [key, value] : store->entries())
        printLine(out, key, value);
    return kOk;
}

int get(const std::filesystem::path& path, const std::string& key, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    std::unique_ptr<engine::SqlitePrefStore> store;
    if (std::filesystem::exists(path, ec)) {
        store = openStore(path, false, err);
        if (!store) return kFailed;
    }
    // A missing file and a missing key end the same way, with exit code 1. `store` is declared
    // outside the block above so that it is still open while `value` is printed.
    const PrefValue* value = store ? store->find(key) : nullptr;
    if (!value) {
        err << "snapmire prefs: \"" << key << "\" is not set (the game reads it as 0)\n";
        return kFailed;
    }
    printLine(out, key, *value);
    return kOk;
}

int set(const std::filesystem::path& path, const std::string& key, const std::string& kindWord,
        const std::string& text, std::ostream& out, std::ostream& err) {
    if (key.empty()) {
        err << "snapmire prefs: the key must not be empty\n";
        return kUsage;
    }
    if (!engine::PrefStore::validKey(key)) {
        err << "snapmire prefs: the key must not hold control characters (tab, newline, ...)\n";
        return kUsage;
    }
    PrefKind kind;
    if (kindWord == "int") {
        kind = PrefKind::Int;
    } else if (kindWord == "float") {
        kind = PrefKind::Float;
    } else {
        err << "snapmire prefs: the kind must be int or float, not \"" << kindWord << "\"\n"
            << kUsageText << '\n';
        return kUsage;
    }
    std::string problem;
    std::optional<PrefValue> value = parseValue(kind, text, problem);
    if (!value) {
        err << "snapmire prefs: the value \"" << text << "\" " << problem << '\n';
        return kUsage;
    }
    // A key the game knows must be given in the game's kind: for one it uses as int, "float 1.5"
    // ends here, before any file is touched.
    const game::state::keys::KeyInfo* known = game::state::keys::keyInfo(key);
    if (known && known->kind != kind) {
        err << "snapmire prefs: the game uses \"" << key << "\" as " << engine::kindName(known->kind)
            << ", not " << kindWord << '\n';
        return kUsage;
    }

    auto store = openStore(path, true, err);
    if (!store) return kFailed;
    // A key the game uses takes the game's kind, whatever an older build stored it as.
    if (known)
        store->convertKinds([known](std::string_view k) {
            // Names a kind for this one key and none for the others. The conversion comes before
            // the check below, which would otherwise refuse a game key stored with the other kind.
            return k == known->key ? std::optional<PrefKind>(known->kind) : std::nullopt;
        });
    // For a key the game does not know, the kind already stored decides: one stored as int cannot
    // be set as float.
    if (const PrefValue* stored = store->find(key); stored && stored->kind != kind) {
        err << "snapmire prefs: \"" << key << "\" is stored as " << engine::kindName(stored->kind) << ", not "
            << kindWord << '\n';
        return kUsage;
    }
    // Only a note on `err`: the value is still written and the exit code stays 0.
    if (!known) err << "snapmire prefs: note: the game does not use \"" << key << "\"\n";
    // Success needs both steps; if set() fails, flush() is not tried.
    if (!store->set(key, *value) || !store->flush()) {
        err << "snapmire prefs: \"" << key << "\" could not be saved to " << path.string() << '\n';
        return kFailed;
    }
    printLine(out, key, *value);
    return kOk;
}

}  // namespace

int runPrefsTool(const std::vector<std::string>& argsIn, const std::filesystem::path& storePath,
                 std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    if (!args.empty() && args.front() == "prefs") args.erase(args.begin());
    const std::filesystem::path path = storePath.empty() ? engine::defaultPrefStorePath() : storePath;

    const std::string command = args.empty() ? "" : args[0];
    // The counts include the command word itself, so "set KEY int 5" is 4 words.
    if (command == "dump" && args.size() == 1) return dump(path, out, err);
    if (command == "get" && args.size() == 2) return get(path, args[1], out, err);
    if (command == "set" && args.size() == 4) return set(path, args[1], args[2], args[3], out, err);
    // A known command gets this far only when its word count did not match above.
    if (command == "dump" || command == "get" || command == "set")
        err << "snapmire prefs: wrong number of arguments for " << command << '\n';
    else if (command.empty())
        err << "snapmire prefs: a command is needed\n";
    else
        err << "snapmire prefs: unknown command \"" << command << "\"\n";
    err << kUsageText << '\n';
    return kUsage;
}

}  // namespace app
