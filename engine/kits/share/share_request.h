// ShareRequest: a request to hand something to another app, shaped like the phone's send request:
// an action, a content type and named extras (subject, text, a stream naming a saved file).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

inline constexpr std::string_view kShareRequestClass = "android.content.Intent";
inline constexpr std::string_view kActionSend = "ACTION_SEND";
inline constexpr std::string_view kExtraSubject = "EXTRA_SUBJECT";
inline constexpr std::string_view kExtraText = "EXTRA_TEXT";
inline constexpr std::string_view kExtraStream = "EXTRA_STREAM";

class ShareRequest {
  public:
    explicit ShareRequest(std::string className = std::string(kShareRequestClass))
        : className_(std::move(className)) {}

    const std::string& className() const { return className_; }
    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    ShareRequest& setAction(std::string action) {
        action_ = std::move(action);
        return *this;
    }
    ShareRequest& setType(std::string type) {
        type_ = std::move(type);
        return *this;
    }
    // Sets an extra, replacing an earlier value under the same key; the order of first puts is kept.
    ShareRequest& putExtra(std::string_view key, std::string value);
    // The value of an extra, or null.
    const std::string* extra(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }

    // One line for the log: action, type and every extra.
    std::string describe() const;

  private:
    std::string className_;
    std::string action_;
    std::string type_;
    std::vector<std::pair<std::string, std::string>> extras_;
};

}  // namespace engine
