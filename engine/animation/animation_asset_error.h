// AnimationAssetError: a malformed animation asset (controller or clip data).
//
// It names the file (or the source given to the loader), the field that is wrong, written as a path
// into the data ("layers[0].states[2].transitions[0].to"), and the problem, so a content author can
// fix the data without reading code.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AnimationAssetError : public std::runtime_error {
  public:
    AnimationAssetError(std::string file, std::string field, std::string problem)
        : std::runtime_error(file + ": " + field + ": " + problem),
          file_(std::move(file)),
          field_(std::move(field)),
          problem_(std::move(problem)) {}

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& problem() const { return problem_; }

  private:
    std::string file_;
    std::string field_;
    std::string problem_;
};

}  // namespace engine
