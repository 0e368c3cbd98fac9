// PrefValue: one stored preference, a signed 32-bit integer or a 32-bit float.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class PrefKind : uint8_t { Int = 0, Float = 1 };

struct PrefValue {
    PrefKind kind = PrefKind::Int;
    int32_t intValue = 0;
    float floatValue = 0.f;

    static PrefValue ofInt(int32_t v) { return {PrefKind::Int, v, 0.f}; }
    static PrefValue ofFloat(float v) { return {PrefKind::Float, 0, v}; }
    bool operator==(const PrefValue&) const = default;
};

// "int" or "float", as the prefs tool and log lines spell the kinds.
constexpr std::string_view kindName(PrefKind kind) {
    return kind == PrefKind::Int ? "int" : "float";
}

}  // namespace engine
