// StateHash: a 64-bit hash of simulation state, built field by field (FNV-1a over the bytes).
//
// Floats and doubles go in by their bit patterns, so two runs hash alike only when their values are
// bit for bit the same; strings go in with their length, so ("ab", "c") and ("a", "bc") differ.
// Never feed it pointers or anything that iterates in an unspecified order: the world checksum must
// come out the same in every process that ran the same frames.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

class StateHash {
  public:
    static constexpr uint64_t kOffset = 0xcbf29ce484222325ull;

    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ull;
        }
    }
    void add(uint64_t v) { bytes(&v, sizeof v); }
    void add(uint32_t v) { bytes(&v, sizeof v); }
    void add(int32_t v) { bytes(&v, sizeof v); }
    void add(bool v) { add(static_cast<uint32_t>(v ? 1 : 0)); }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(std::string_view s) {
        add(static_cast<uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void add(const char* s) { add(std::string_view(s)); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Vec4 v) {
        add(v.x);
        add(v.y);
        add(v.z);
        add(v.w);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }

    uint64_t value() const { return value_; }

  private:
    uint64_t value_ = kOffset;
};

}  // namespace engine
