// DataFile: reads a level data file (JSON) and walks it with errors that name the file, the field
// and the problem ("beach.json: level 4 (levels[3]).start.yaw: expected a number, found a string"), so a
// content author can fix the data without reading code.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/math.h"

namespace content {

class DataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One place in a data file: a JSON value and the path that led to it.
class DataField {
  public:
    DataField(const nlohmann::json& value, std::string file, std::string path)
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    // The member `key` of an object; throws when this is not an object or the member is missing.
    DataField operator[](const char* key) const;
    bool has(const char* key) const { return value_->is_object() && value_->contains(key); }
    // Entry `i` of an array.
    DataField operator[](size_t i) const;
    // Entry `i` of an array of level records, named for the reader as "level 4 (levels[3])".
    DataField level(size_t i) const;
    // Checks that this is an object whose every key is one of `known`; an unknown key is an error
    // naming it, so a misspelt field never goes unnoticed.
    const DataField& allowOnly(std::initializer_list<const char*> known) const;
    const DataField& expectObject() const;
    bool isNull() const { return value_->is_null(); }
    // The number of entries of an array; throws when this is not an array.
    size_t size() const;
    // The number of entries of an array that may hold at most `max`; more is an error naming both.
    // Lists that drive allocation or work per pair of entries are read through this.
    size_t size(size_t max) const;
    // An array of exactly `count` entries.
    const DataField& expectSize(size_t count) const;

    // A finite number within the range of a float.
    float number() const;
    // A number within [min, max].
    float number(float min, float max) const;
    int integer(int min, int max) const;
    std::string text() const;
    bool boolean() const;
    engine::Vec2 vec2() const;
    engine::Vec3 vec3() const;

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& problem) const;

  private:
    double wideNumber() const;

    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

class DataFile {
  public:
    // Reads and parses `name` from the content folder; throws DataError naming the file (every error
    // of the JSON library becomes one).
    static DataFile load(const std::string& name);
    static DataFile parse(const std::string& text, const std::string& name);

    DataField root() const { return DataField(*json_, name_, ""); }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::shared_ptr<nlohmann::json> json_;
};

// The folder holding the level data: $SNAPMIRE_CONTENT_DIR when set, else "data" in the game's
// share folder (installed beside the program, or made by the build tree).
std::filesystem::path contentDir();

}  // namespace content
