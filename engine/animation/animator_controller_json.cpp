// Reading animator controllers and transform clips from JSON content files.
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_asset_error.h"
#include "engine/animation/animator_controller.h"

namespace engine {

namespace {

using nlohmann::json;

// Reads one JSON object, naming the file and the field path in every error. Unknown keys are
// rejected so that a misspelt field does not silently fall back to its default.
class Reader {
  public:
    // Holds the node by reference and the file name as a view, so both must outlive the reader.
    // The field path is owned, since callers pass a freshly built string.
    Reader(const json& node, std::string_view file, std::string field)
        : node_(node), file_(file), field_(std::move(field)) {
        // Checked before anything else, so the other methods can look up keys without testing the
        // node's type again.
        if (!node_.is_object()) fail("", "must be an object");
    }

    // Does not return, which lets callers use a value straight after the check that guards it.
    [[noreturn]] void fail(std::string_view key, const std::string& problem) const {
        throw AnimationAssetError(std::string(file_), at(key), problem);
    }
    // Builds the path shown in errors: inside "layers[0]" the key "name" gives "layers[0].name". A
    // key that starts with a bracket is joined without a dot, and an empty key means the object
    // itself.
    std::string at(std::string_view key) const {
        if (key.empty()) return field_.empty() ? std::string("(top level)") : field_;
        if (key[0] == '[') return field_ + std::string(key);
        return field_.empty() ? std::string(key) : field_ + "." + std::string(key);
    }
    const std::string& field() const { return field_; }
    std::string_view file() const { return file_; }

    // The list must hold the optional keys as well as the required ones, because the first key not
    // in it ends the load.
    void allow(std::initializer_list<const char*> keys) const {
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            if (!known) fail(it.key(), "unknown field");
        }
    }
    bool has(const char* key) const { return node_.contains(key); }

    // The fallback stands in for an absent key and nothing else. A key that is present with
    // another type, null included, is an error even when the field is optional.
    std::string text(const char* key, bool required, std::string fallback = {}) const {
        if (!has(key)) {
            if (required) fail(key, "is missing");
            return fallback;
        }
        const json& v = node_.at(key);
        if (!v.is_string()) fail(key, "must be a string");
        return v.get<std::string>();
    }
    float number(const char* key, float fallback, bool required = false) const {
        if (!has(key)) {
            if (required) fail(key, "is missing");
            return fallback;
        }
        return toFloat(node_.at(key), key);
    }
    // A JSON number as a float: finite and within the float range, else an error naming the field.
    float toFloat(const json& v, std::string_view key) const {
        if (!v.is_number()) fail(key, "must be a number");
        const double d = v.get<double>();
        // The range is tested on the double, before the cast, because converting a value outside
        // the float range is undefined. 1e39 is a valid double but stops here.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            fail(key, "is too large for a 32-bit float");
        return static_cast<float>(d);
    }
    bool flag(const char* key, bool fallback) const {
        if (!has(key)) return fallback;
        const json& v = node_.at(key);
        if (!v.is_boolean()) fail(key, "must be true or false");
        return v.get<bool>();
    }
    Vec3 vec3(const char* key) const {
        if (!has(key)) fail(key, "is missing");
        const json& v = node_.at(key);
        // The size is tested before the elements are indexed, so a shorter array fails here and is
        // not read past its end.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(key, "must be an array of three numbers");
        return {toFloat(v[0], key), toFloat(v[1], key), toFloat(v[2], key)};
    }
    // Null means the key is absent, while an empty array comes back as a pointer to an empty list.
    // The pointer refers into the document and lives as long as it does.
    const json* list(const char* key) const {
        if (!has(key)) return nullptr;
        const json& v = node_.at(key);
        if (!v.is_array()) fail(key, "must be an array");
        return &v;
    }

  private:
    const json& node_;
    std::string_view file_;
    std::string field_;
};

// Path of one array element: item(r, "states", 2) for a reader at "layers[0]" gives
// "layers[0].states[2]".
std::string item(const Reader& r, const char* key, size_t i) {
    return r.at(key) + "[" + std::to_string(i) + "]";
}

// Looks parameters up in the controller, so they must have been added before any transition is
// read. An absent list gives no conditions.
std::vector<AnimatorCondition> readConditions(const Reader& r, const AnimatorController& c) {
    std::vector<AnimatorCondition> out;
    const json* list = r.list("conditions");
    if (!list) return out;
    for (size_t i = 0; i < list->size(); ++i) {
        Reader cr((*list)[i], r.file(), item(r, "conditions", i));
        cr.allow({"parameter", "mode", "threshold"});
        AnimatorCondition cond;
        cond.parameter = cr.text("parameter", true);
        const std::string mode = cr.text("mode", false);
        const int p = c.findParameter(cond.parameter);
        if (p < 0) cr.fail("parameter", "no parameter \"" + cond.parameter + "\"");
        // The parameter's type decides below whether the mode may be left out.
        const AnimatorParameterType type = c.parameters[static_cast<size_t>(p)].type;
        if (mode == "greater") {
            cond.mode = ConditionMode::Greater;
        } else if (mode == "less") {
            cond.mode = ConditionMode::Less;
        } else if (mode == "true" || mode == "set") {
            cond.mode = ConditionMode::IsTrue;
        } else if (mode == "false") {
            cond.mode = ConditionMode::IsFalse;
        } else if (mode.empty()) {
            // An absent mode and an empty string arrive here alike. A trigger can only be tested
            // for being set, so it needs no mode; the other types must say which test they want.
            if (type != AnimatorParameterType::Trigger)
                cr.fail("mode",
                        "is missing (\"greater\"/\"less\" for a float, \"true\"/\"false\" for a bool)");
            cond.mode = ConditionMode::IsTrue;
        } else {
            cr.fail("mode", "\"" + mode + "\" is not one of greater, less, true, false, set");
        }
        // A threshold is required for greater and less and refused for the rest, so a number that
        // would have no effect is reported to the content author.
        if (cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less) {
            cond.threshold = cr.number("threshold", 0.f, true);
        } else if (cr.has("threshold")) {
            cr.fail("threshold", "only float conditions have a threshold");
        }
        out.push_back(std::move(cond));
    }
    return out;
}

AnimatorTransition readTransition(const Reader& r, const AnimatorController& c) {
    r.allow({"to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
    AnimatorTransition t;
    // The target is kept as a name and not looked up here, so a transition may name a state
    // further down the list.
    t.to = r.text("to", true);
    t.conditions = readConditions(r, c);
    // The presence of the key turns the exit time on, not its value: "exitTime": 0 still counts.
    // Without the key the stored 1 is just the default.
    t.hasExitTime = r.has("exitTime");
    t.exitTime = r.number("exitTime", 1.f);
    t.duration = r.number("duration", 0.f);
    t.canTransitionToSelf = r.flag("canTransitionToSelf", false);
    return t;
}

void readTransitions(const Reader& r, const char* key, const AnimatorController& c,
                     std::vector<AnimatorTransition>& out) {
    const json* list = r.list(key);
    if (!list) return;
    // The temporary reader lives until the end of the whole statement, which covers the call that
    // uses it.
    for (size_t i = 0; i < list->size(); ++i)
        out.push_back(readTransition(Reader((*list)[i], r.file(), item(r, key, i)), c));
}

}  // namespace

// `field` is where the clip sits in a larger document. With "clips[1]" a bad key time is reported
// as "clips[1].position[0].time"; an empty field makes the clip the top level.
TransformClip transformClipFromJson(const json& data, std::string_view file, std::string_view field) {
    Reader r(data, file, std::string(field));
    r.allow({"name", "length", "loop", "position", "rotation", "events"});
    TransformClip clip;
    clip.name = r.text("name", true);
    // The length may be left out and is then 0 when finalize() runs.
    clip.length = r.number("length", 0.f);
    clip.loop = r.flag("loop", false);
    if (const json* keys = r.list("position")) {
        for (size_t i = 0; i < keys->size(); ++i) {
            Reader k((*keys)[i], file, item(r, "position", i));
            k.allow({"time", "value"});
            clip.addPosition(k.number("time", 0.f, true), k.vec3("value"));
        }
    }
    if (const json* keys = r.list("rotation")) {
        for (size_t i = 0; i < keys->size(); ++i) {
            Reader k((*keys)[i], file, item(r, "rotation", i));
            k.allow({"time", "euler"});
            clip.addRotationEuler(k.number("time", 0.f, true), k.vec3("euler"));
        }
    }
    if (const json* events = r.list("events")) {
        for (size_t i = 0; i < events->size(); ++i) {
            Reader e((*events)[i], file, item(r, "events", i));
            e.allow({"time", "operation"});
            clip.addEvent(e.number("time", 0.f, true), e.text("operation", true));
        }
    }
    // Comes after the last key and event has been added, with the same path the reader uses, so
    // that its errors can name the clip.
    clip.finalize(file, r.field().empty() ? "(top level)" : r.field());
    return clip;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const json& data,
                                                                       std::string_view file) {
    Reader r(data, file, "");
    r.allow({"name", "parameters", "clips", "layers"});
    auto c = std::make_shared<AnimatorController>(r.text("name", false));

    // The sections are read in the order parameters, clips, layers, whatever their order in the
    // file: conditions look up parameters, and states look up the loop flag of their clip.
    if (const json* params = r.list("parameters")) {
        for (size_t i = 0; i < params->size(); ++i) {
            Reader p((*params)[i], file, item(r, "parameters", i));
            p.allow({"name", "type", "default"});
            const std::string name = p.text("name", true);
            const std::string type = p.text("type", true);
            // The type is read first because it decides how "default" is read: a number for a
            // float, true or false for a bool, and not at all for a trigger.
            if (type == "float") {
                c->addFloat(name, p.number("default", 0.f));
            } else if (type == "bool") {
                c->addBool(name, p.flag("default", false));
            } else if (type == "trigger") {
                if (p.has("default")) p.fail("default", "a trigger has no default (it starts unset)");
                c->addTrigger(name);
            } else {
                p.fail("type", "\"" + type + "\" is not one of float, bool, trigger");
            }
        }
    }
    if (const json* clips = r.list("clips"))
        for (size_t i = 0; i < clips->size(); ++i)
            c->clips.push_back(transformClipFromJson((*clips)[i], file, item(r, "clips", i)));

    const json* layers = r.list("layers");
    // A missing list and an empty one are the same error. As fail() throws, `layers` is not null
    // below.
    if (!layers || layers->empty()) r.fail("layers", "needs at least one layer");
    for (size_t li = 0; li < layers->size(); ++li) {
        Reader lr((*layers)[li], file, item(r, "layers", li));
        lr.allow({"name", "default", "states", "anyState"});
        AnimatorLayer layer;
        // Unnamed layers are called by position: "Base" for the first, then "Layer 1", "Layer 2"
        // and so on.
        layer.name = lr.text("name", false, li == 0 ? "Base" : "Layer " + std::to_string(li));
        layer.defaultState = lr.text("default", false);
        const json* states = lr.list("states");
        if (!states || states->empty()) lr.fail("states", "needs at least one state");
        for (size_t si = 0; si < states->size(); ++si) {
            Reader sr((*states)[si], file, item(lr, "states", si));
            sr.allow({"name", "length", "speed", "loop", "clip", "events", "transitions"});
            AnimatorState s;
            s.name = sr.text("name", true);
            s.length = sr.number("length", 0.f);
            s.speed = sr.number("speed", 1.f);
            s.clip = sr.text("clip", false);
            // A state that plays a clip loops as the clip does unless it says otherwise.
            bool clipLoops = false;
            for (const TransformClip& clip : c->clips)
                clipLoops = clipLoops || (clip.name == s.clip && clip.loop);
            // An explicit "loop" wins over the clip's. When no clip has the name, the default is
            // false.
            s.loop = sr.flag("loop", clipLoops);
            if (const json* events = sr.list("events")) {
                for (size_t e = 0; e < events->size(); ++e) {
                    Reader er((*events)[e], file, item(sr, "events", e));
                    er.allow({"time", "operation"});
                    s.events.push_back({er.number("time", 0.f, true), er.text("operation", true)});
                }
            }
            readTransitions(sr, "transitions", *c, s.transitions);
            layer.states.push_back(std::move(s));
        }
        // Read with the same rules as a state's own transitions, but stored on the layer.
        readTransitions(lr, "anyState", *c, layer.anyState);
        c->layers.push_back(std::move(layer));
    }
    // Runs on the complete controller, after which it is handed out as const.
    c->finalize(file);
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::fromText(std::string_view text,
                                                                       std::string_view file) {
    json data;
    try {
        data = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw AnimationAssetError(std::string(file), "(syntax)",
                                  "not valid JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    } catch (const json::exception& e) {
        // A number beyond the range of a double ("1e400") and the library's other refusals.
        throw AnimationAssetError(std::string(file), "(syntax)", std::string("not valid JSON: ") + e.what());
    }
    return fromJson(data, file);
}

std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::string& path) {
    // Binary mode turns off newline translation, so the byte number in a syntax error matches the
    // file on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AnimationAssetError(path, "(file)", "cannot be opened");
    std::ostringstream text;
    // An empty file gives an empty string, which the parser then rejects as a syntax error.
    text << in.rdbuf();
    return fromText(text.str(), path);
}

}  // namespace engine
