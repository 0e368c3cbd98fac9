/*
 * Keeps a request's extras as a flat list in order of first insertion, searched from the front by
 * key. putExtra() never adds a key twice, so extra() finds the only match and describe() prints
 * each key once.
 */
#include "engine/kits/share/share_request.h"

namespace engine {

ShareRequest& ShareRequest::putExtra(std::string_view key, std::string value) {
    for (auto& [k, v] : extras_)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    extras_.emplace_back(std::string(key), std::move(value));
    return *this;
}

const std::string* ShareRequest::extra(std::string_view key) const {
    // The result points into extras_, so it holds only until the request is changed or destroyed.
    for (auto& [k, v] : extras_)
        if (k == key) return &v;
    return nullptr;
}

std::string ShareRequest::describe() const {
    std::string out = "share request " + className_ + " action=" + action_ + " type=" + type_;
    for (auto& [k, v] : extras_) {
        out += ' ';
        out += k;
        out += "=\"";
        // Keep the log line on one line.
        for (char c : v)
            out += c == '\n' ? std::string("\\n") : std::string(1, c);
        out += '"';
    }
    return out;
}

}  // namespace engine
