/*
 * Turns JSON text into checked values, or into a DataError that says where the problem is.
 * DataFile parses and owns the document; each step through a DataField yields a new field with a
 * longer path, and the reading methods check the type before they convert. A field holds a bare
 * pointer into the document, so the DataFile, or a copy that shares its document, must outlive the
 * fields taken from it.
 */
#include "content/scenes/data_file.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/share_folder.h"

namespace content {

namespace {
// The default covers the signed, unsigned and floating number types, which a content author need
// not tell apart.
std::string kindOf(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        default:
            return "a number";
    }
}
// An empty path means the top level, so "fog" stays "fog" there, while "fog" and "end" give
// "fog.end".
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string fmt(double v) {
    std::ostringstream s;
    s.precision(10);  // whole numbers up to the int range print in full
    s << v;
    return s.str();
}
}  // namespace

void DataField::fail(const std::string& problem) const {
    throw DataError(file_ + ": " + (path_.empty() ? std::string("(top level)") : path_) + ": " + problem);
}

DataField DataField::operator[](const char* key) const {
    if (!value_->is_object()) fail("expected an object, found " + kindOf(*value_));
    auto it = value_->find(key);
    // A missing member has no value to point at, so this temporary field borrows the parent's
    // value and exists only to put the child's path in the message.
    if (it == value_->end()) DataField(*value_, file_, join(path_, key)).fail("missing");
    return DataField(*it, file_, join(path_, key));
}

DataField DataField::operator[](size_t i) const {
    if (!value_->is_array()) fail("expected an array, found " + kindOf(*value_));
    if (i >= value_->size()) fail("has no entry " + std::to_string(i));
    return DataField((*value_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

DataField DataField::level(size_t i) const {
    DataField entry = (*this)[i];
    entry.path_ = "level " + std::to_string(i + 1) + " (" + entry.path_ + ")";
    return entry;
}

const DataField& DataField::expectObject() const {
    if (!value_->is_object()) fail("expected an object, found " + kindOf(*value_));
    return *this;
}

// Looks at this object's own keys only; a nested object needs its own call. A known key that is
// absent passes here and fails later, when operator[] asks for it.
const DataField& DataField::allowOnly(std::initializer_list<const char*> known) const {
    expectObject();
    for (const auto& [key, value] : value_->items()) {
        bool isKnown = false;
        for (const char* k : known)
            isKnown = isKnown || key == k;
        if (!isKnown) DataField(value, file_, join(path_, key)).fail("is not a known field");
    }
    return *this;
}

size_t DataField::size() const {
    if (!value_->is_array()) fail("expected an array, found " + kindOf(*value_));
    return value_->size();
}

const DataField& DataField::expectSize(size_t count) const {
    if (size() != count)
        fail("expected " + std::to_string(count) + " entries, found " + std::to_string(value_->size()));
    return *this;
}

size_t DataField::size(size_t max) const {
    size_t n = size();
    if (n > max)
        fail("has " + std::to_string(n) + " entries; at most " + std::to_string(max) + " are allowed");
    return n;
}

// Returns a double so that callers can compare the value with their limits before they narrow it.
double DataField::wideNumber() const {
    if (!value_->is_number()) fail("expected a number, found " + kindOf(*value_));
    double v = value_->get<double>();
    if (!std::isfinite(v)) fail("expected a finite number");
    return v;
}

float DataField::number() const {
    double v = wideNumber();
    // Beyond the float range the value would turn into infinity (or worse) in the game.
    if (std::fabs(v) > std::numeric_limits<float>::max()) fail(fmt(v) + " is too large for this field");
    return static_cast<float>(v);
}

float DataField::number(float min, float max) const {
    double v = wideNumber();
    // The limits are written as they are in code (0.1, not 0.100000001).
    auto limit = [](float f) {
        std::ostringstream s;
        s << f;
        return s.str();
    };
    if (v < min || v > max) fail(fmt(v) + " is outside " + limit(min) + " to " + limit(max));
    return static_cast<float>(v);
}

int DataField::integer(int min, int max) const {
    // Checked as a double, which holds every int exactly, so no large value rounds into range.
    double v = wideNumber();
    if (v != std::floor(v)) fail("expected a whole number, found " + fmt(v));
    if (v < static_cast<double>(min) || v > static_cast<double>(max))
        fail(fmt(v) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    // Both checks have passed by now, so the cast drops nothing: 3.0 gives 3, while 3.5 has
    // already failed.
    return static_cast<int>(v);
}

std::string DataField::text() const {
    if (!value_->is_string()) fail("expected a string, found " + kindOf(*value_));
    return value_->get<std::string>();
}

bool DataField::boolean() const {
    if (!value_->is_boolean()) fail("expected true or false, found " + kindOf(*value_));
    return value_->get<bool>();
}

engine::Vec2 DataField::vec2() const {
    expectSize(2);
    // The index is spelled size_t{0} because a plain 0 is also a null pointer constant and would
    // make the call ambiguous with the `const char*` overload.
    return {(*this)[size_t{0}].number(), (*this)[size_t{1}].number()};
}

engine::Vec3 DataField::vec3() const {
    expectSize(3);
    return {(*this)[size_t{0}].number(), (*this)[size_t{1}].number(), (*this)[size_t{2}].number()};
}

DataFile DataFile::parse(const std::string& text, const std::string& name) {
    DataFile f;
    f.name_ = name;
    try {
        // The document lives on the heap behind a shared pointer, so its address stays the same
        // when the DataFile is copied or moved, and fields already taken still point at it.
        f.json_ = std::make_shared<nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers beyond the range of a double ("1e400") among them.
        throw DataError(name + ": (file): not valid JSON: " + e.what());
    }
    return f;
}

DataFile DataFile::load(const std::string& name) {
    std::filesystem::path path = contentDir() / name;
    std::ifstream in(path);
    // The message carries the whole path, and parse gets it as the name too, so errors show which
    // folder was read.
    if (!in) throw DataError(path.string() + ": (file): cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str(), path.string());
}

std::filesystem::path contentDir() {
    // A variable set to an empty string counts as unset. Without a share folder either, the result
    // is a relative path and depends on the working directory.
    if (const char* dir = std::getenv("SNAPMIRE_CONTENT_DIR"); dir && *dir) return dir;
    std::filesystem::path share = engine::shareFolder();
    return share.empty() ? std::filesystem::path("share/snapmire/data") : share / "data";
}

}  // namespace content
