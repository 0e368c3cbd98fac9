#include "app/play_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/script_input.h"
#include "engine/core/log.h"
#include "engine/core/operation_registry.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace app {

namespace {

// The fill amount of the image, or the value of the slider, on the object at `path`.
std::optional<float> barValue(engine::World& world, const std::string& kind, const std::string& path,
                              std::string& why) {
    engine::Object* o = world.findPath(path);
    if (!o) {
        why = "no object at " + path;
        return std::nullopt;
    }
    if (kind == "fill") {
        if (auto* img = o->get<engine::Image>()) return img->fillAmount();
        why = path + " has no image";
    } else {
        if (auto* s = o->get<engine::Slider>()) return s->value();
        why = path + " has no slider";
    }
    return std::nullopt;
}

bool parseFloat(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool parseInt32(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// Floats compare as 32-bit values to within a relative 1e-6.
bool floatMatches(float actual, double expected) {
    float e = static_cast<float>(expected);
    if (actual == e) return true;
    float scale = std::max(std::abs(actual), std::abs(e));
    return std::abs(actual - e) <= 1e-6f * scale;
}

std::string fmt(double v) {
    std::ostringstream s;
    s.precision(9);
    s << v;
    return s.str();
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

std::string joinFrom(const std::vector<std::string>& w, size_t from) {
    std::string s;
    for (size_t i = from; i < w.size(); ++i) {
        if (i > from) s += ' ';
        s += w[i];
    }
    return s;
}

}  // namespace

std::optional<PlayScript> PlayScript::parse(const std::string& source, const std::string& name,
                                            std::string& error) {
    PlayScript script;
    script.name_ = name;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::vector<std::string> words = splitWords(raw);
        if (words.empty()) continue;
        script.lines_.push_back({number, raw, std::move(words)});
    }
    if (script.lines_.empty()) {
        error = name + ": the script has no commands";
        return std::nullopt;
    }
    return script;
}

std::optional<PlayScript> PlayScript::load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path.string() + ": cannot read the script";
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path.string(), error);
}

void PlayScript::frames(long count) {
    for (long i = 0; i < count; ++i)
        engine_->frame(dt_);
}

void PlayScript::sceneUnloading() {
    // Expectations deferred with "at switch" look at the scene one last time before it goes.
    std::vector<Deferred> pending;
    pending.swap(atSwitch_);
    for (const Deferred& d : pending) {
        std::string why;
        if (!expect(d.line.words, d.at, why) && deferredFailure_.empty())
            deferredFailure_ =
                name_ + ":" + std::to_string(d.line.number) + ": " + joinFrom(d.line.words, 0) + ": " + why;
    }
}

bool PlayScript::run(engine::Engine& engine, float dt, const ScriptHooks& hooks, std::string& failure) {
    engine_ = &engine;
    dt_ = dt;
    hooks_ = &hooks;
    engine.addSystem(this);
    bool ok = true;
    for (const Line& line : lines_) {
        std::string why;
        if (!execute(line, why)) {
            failure = name_ + ":" + std::to_string(line.number) + ": " + joinFrom(line.words, 0) + ": " + why;
            ok = false;
            break;
        }
        if (!deferredFailure_.empty()) {
            failure = deferredFailure_;
            ok = false;
            break;
        }
    }
    if (ok && !atSwitch_.empty()) {
        const Deferred& d = atSwitch_.front();
        failure = name_ + ":" + std::to_string(d.line.number) + ": " + joinFrom(d.line.words, 0) +
                  ": the scene never switched";
        ok = false;
    }
    engine.removeSystem(this);
    return ok;
}

bool PlayScript::execute(const Line& line, std::string& why) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    auto need = [&](size_t n, const char* usage) {
        if (w.size() == n) return true;
        why = std::string("malformed line; expected: ") + usage;
        return false;
    };
    if (cmd == "load") {
        if (!need(2, "load SCENE")) return false;
        if (!engine_->scenes().has(w[1])) {
            why = "there is no scene named " + w[1];
            return false;
        }
        // One frame for the load to take effect, one for the new scene's components to start.
        engine_->scenes().load(w[1]);
        frames(2);
        return true;
    }
    if (cmd == "frames") {
        double n;
        if (!need(2, "frames N")) return false;
        if (!parseFloat(w[1], n) || n < 0 || n != std::floor(n)) {
            why = "frames takes a whole number, not " + w[1];
            return false;
        }
        frames(static_cast<long>(n));
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (!need(2, "wait SECONDS")) return false;
        if (!parseFloat(w[1], s) || s < 0) {
            why = "wait takes seconds of game time, not " + w[1];
            return false;
        }
        double end = engine::Time::time() + s;
        // Paused time would make this wait forever: give up after a generous number of frames.
        long budget = static_cast<long>(s / dt_ * 4) + 600;
        while (engine::Time::time() + 1e-9 < end) {
            if (budget-- <= 0) {
                why = "game time did not advance (time scale " + fmt(engine::Time::timeScale()) + ")";
                return false;
            }
            frames(1);
        }
        return true;
    }
    if (cmd == "timescale") {
        double v;
        if (!need(2, "timescale VALUE")) return false;
        if (!parseFloat(w[1], v) || v < 0) {
            why = "timescale takes a number >= 0, not " + w[1];
            return false;
        }
        engine::Time::setTimeScale(static_cast<float>(v));
        return true;
    }
    if (cmd == "call") {
        if (!need(2, "call Component.operation")) return false;
        const engine::Operation* op = engine::OperationRegistry::find(w[1]);
        if (!op) {
            why = "no operation named " + w[1] + " is registered";
            return false;
        }
        engine::Component* target = nullptr;
        engine_->world().forEachActive([&](engine::Object& o) {
            for (auto& c : o.components())
                if (!c->destroyed() && op->matches(*c)) {
                    target = c.get();
                    return true;
                }
            return false;
        });
        if (!target) {
            why = "no active " + op->type + " in the scene";
            return false;
        }
        engine::OperationRegistry::call(*op, *target);
        return true;
    }
    if (cmd == "set") {
        if (w.size() != 5 || w[1] != "pref") {
            why = "malformed line; expected: set pref KEY int|float VALUE";
            return false;
        }
        if (w[3] == "int") {
            int32_t v;
            if (!parseInt32(w[4], v)) {
                why = "not a 32-bit integer: " + w[4];
                return false;
            }
            if (!engine::Prefs::store().setInt(w[2], v)) {
                why = w[2] + " holds a float";
                return false;
            }
        } else if (w[3] == "float") {
            double v;
            if (!parseFloat(w[4], v)) {
                why = "not a number: " + w[4];
                return false;
            }
            if (!engine::Prefs::store().setFloat(w[2], static_cast<float>(v))) {
                why = w[2] + " holds an integer";
                return false;
            }
        } else {
            why = "the kind must be int or float, not " + w[3];
            return false;
        }
        return true;
    }
    if (cmd == "expect") return expect(w, 1, why);
    if (cmd == "at") {
        if (w.size() < 4 || w[1] != "switch" || w[2] != "expect") {
            why = "malformed line; expected: at switch expect ...";
            return false;
        }
        atSwitch_.push_back({line, 3});
        return true;
    }
    if (cmd == "screenshot") {
        if (!need(2, "screenshot FILE")) return false;
        if (!hooks_ || !hooks_->screenshot) {
            why = "no renderer is running (run with --screenshot or in a window to take screenshots)";
            return false;
        }
        return hooks_->screenshot(w[1], why);
    }
    if (cmd == "press" || cmd == "hold" || cmd == "release") {
        if (!need(2, "press|hold|release Component.operation")) return false;
        ScriptInput input{*engine_, dt_};
        if (cmd == "press") return input.press(w[1], why);
        if (cmd == "hold") return input.hold(w[1], why);
        return input.release(w[1], why);
    }
    if (cmd == "axis") {
        double v;
        if (!need(3, "axis NAME VALUE")) return false;
        if (!parseFloat(w[2], v) || v < -1 || v > 1) {
            why = "an axis value lies in -1..1, not " + w[2];
            return false;
        }
        return ScriptInput{*engine_, dt_}.axis(w[1], static_cast<float>(v), why);
    }
    if (cmd == "key") {
        if (!need(3, "key NAME down|up")) return false;
        if (w[2] != "down" && w[2] != "up") {
            why = "a key goes down or up, not " + w[2];
            return false;
        }
        return ScriptInput{*engine_, dt_}.key(w[1], w[2] == "down", why);
    }
    if (cmd == "touch") {
        double x, y;
        if (!need(4, "touch down|move|up X Y")) return false;
        if (w[1] != "down" && w[1] != "move" && w[1] != "up") {
            why = "a touch goes down, move or up, not " + w[1];
            return false;
        }
        if (!parseFloat(w[2], x) || !parseFloat(w[3], y)) {
            why = "touch positions are numbers in screen pixels";
            return false;
        }
        return ScriptInput{*engine_, dt_}.touch(w[1], static_cast<float>(x), static_cast<float>(y), why);
    }
    why = "unknown command " + cmd;
    return false;
}

bool PlayScript::expect(const std::vector<std::string>& w, size_t at, std::string& why) {
    if (w.size() <= at) {
        why = "malformed line; expected: expect WHAT ...";
        return false;
    }
    const std::string& what = w[at];
    size_t args = w.size() - at - 1;
    auto need = [&](size_t n, const char* usage) {
        if (args == n) return true;
        why = std::string("malformed line; expected: expect ") + usage;
        return false;
    };
    auto object = [&](const std::string& path) -> engine::Object* {
        engine::Object* o = engine_->world().findPath(path);
        if (!o) why = "no object at " + path;
        return o;
    };
    if (what == "scene") {
        if (!need(1, "scene NAME")) return false;
        const std::string& name = engine_->scenes().activeName();
        if (name == w[at + 1]) return true;
        why = "the scene is " + name;
        return false;
    }
    if (what == "timescale") {
        double v;
        if (!need(1, "timescale VALUE")) return false;
        if (!parseFloat(w[at + 1], v)) {
            why = "not a number: " + w[at + 1];
            return false;
        }
        float actual = engine::Time::timeScale();
        if (floatMatches(actual, v)) return true;
        why = "the time scale is " + fmt(actual);
        return false;
    }
    if (what == "pref") {
        if (!need(2, "pref KEY VALUE")) return false;
        const std::string& key = w[at + 1];
        const std::string& text = w[at + 2];
        const engine::PrefValue* stored = engine::Prefs::store().find(key);
        if (stored && stored->kind == engine::PrefKind::Float) {
            double v;
            if (!parseFloat(text, v)) {
                why = key + " holds a float; " + text + " is not a number";
                return false;
            }
            float actual = engine::Prefs::getFloat(key);
            if (floatMatches(actual, v)) return true;
            why = key + " is " + fmt(actual);
            return false;
        }
        int32_t v;
        if (!parseInt32(text, v)) {
            double d;
            // An absent key reads 0 as either kind.
            if (!stored && parseFloat(text, d) && d == 0.0) return true;
            why = key + (!stored ? " is absent (reads 0)" : " holds an integer") + "; " + text +
                  " is not a 32-bit integer";
            return false;
        }
        int32_t actual = engine::Prefs::getInt(key);
        if (actual == v) return true;
        why = key + " is " + std::to_string(actual) + (!stored ? " (absent)" : "");
        return false;
    }
    if (what == "active" || what == "inactive") {
        if (!need(1, "active|inactive PATH")) return false;
        engine::Object* o = object(w[at + 1]);
        if (!o) return false;
        bool wantActive = what == "active";
        if (o->activeInHierarchy() == wantActive) return true;
        why = w[at + 1] + (wantActive ? " is inactive" : " is active");
        return false;
    }
    if (what == "fill" || what == "value") {
        double v;
        if (!need(2, "fill|value PATH VALUE")) return false;
        if (!parseFloat(w[at + 2], v)) {
            why = "not a number: " + w[at + 2];
            return false;
        }
        std::optional<float> actual = barValue(engine_->world(), what, w[at + 1], why);
        if (!actual) return false;
        if (floatMatches(*actual, v)) return true;
        why = "it is " + fmt(*actual);
        return false;
    }
    if (what == "below" || what == "above") {
        // expect below|above fill|value PATH VALUE: a bar that has moved past a mark.
        double v;
        if (args != 3 || (w[at + 1] != "fill" && w[at + 1] != "value") || !parseFloat(w[at + 3], v)) {
            why = "malformed line; expected: expect below|above fill|value PATH VALUE";
            return false;
        }
        std::optional<float> actual = barValue(engine_->world(), w[at + 1], w[at + 2], why);
        if (!actual) return false;
        if (what == "below" ? *actual < v : *actual > v) return true;
        why = "it is " + fmt(*actual);
        return false;
    }
    if (what == "position") {
        // expect position PATH X Y Z [TOLERANCE]: the world position.
        double c[4] = {0, 0, 0, 0.01};
        if (args != 4 && args != 5) {
            why = "malformed line; expected: expect position PATH X Y Z [TOLERANCE]";
            return false;
        }
        for (size_t i = 0; i + 1 < args; ++i)
            if (!parseFloat(w[at + 2 + i], c[i])) {
                why = "not a number: " + w[at + 2 + i];
                return false;
            }
        engine::Object* o = object(w[at + 1]);
        if (!o) return false;
        engine::Vec3 p = o->transform().position();
        if (std::abs(p.x - c[0]) <= c[3] && std::abs(p.y - c[1]) <= c[3] && std::abs(p.z - c[2]) <= c[3])
            return true;
        why = "it is at (" + fmt(p.x) + ", " + fmt(p.y) + ", " + fmt(p.z) + ")";
        return false;
    }
    if (what == "yaw") {
        double v;
        if (!need(2, "yaw PATH DEGREES") || !parseFloat(w[at + 2], v)) {
            if (why.empty()) why = "not a number: " + w[at + 2];
            return false;
        }
        engine::Object* o = object(w[at + 1]);
        if (!o) return false;
        float yaw = o->transform().eulerAngles().y;
        if (std::abs(engine::deltaAngle(yaw, static_cast<float>(v))) <= 0.01f) return true;
        why = "its yaw is " + fmt(yaw);
        return false;
    }
    if (what == "axis") {
        double v;
        if (!need(2, "axis NAME VALUE") || !parseFloat(w[at + 2], v)) {
            if (why.empty()) why = "not a number: " + w[at + 2];
            return false;
        }
        float actual = engine::Input::getAxis(w[at + 1]);
        if (floatMatches(actual, v)) return true;
        why = w[at + 1] + " is " + fmt(actual);
        return false;
    }
    if (what == "log") {
        if (args < 1) {
            why = "malformed line; expected: expect log TEXT";
            return false;
        }
        std::string text = joinFrom(w, at + 1);
        if (engine::Log::contains(text)) return true;
        why = "no log line contains \"" + text + "\"";
        return false;
    }
    why = "unknown expectation " + what;
    return false;
}

}  // namespace app
